// The engine context: one at a time, reachable while it lives.
#include "engine/application.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/store.h"

#include "headless_engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>
#include <stdexcept>

using namespace engine;

TEST_F(HeadlessEngine, OneEngineAtATime) {
    EXPECT_EQ(&Engine::get(), eng.get());
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    EXPECT_THROW(Engine second(cfg), std::logic_error);
    eng.reset();
    EXPECT_FALSE(Engine::exists());
    EXPECT_THROW(Engine::get(), std::logic_error);
}

// The platform is chosen from the config: headless draws no frames, has no audio device and no decoding ahead,
// on an offscreen frame that a resize event resizes; the desktop window draws its frames with the audio device
// and decodes ahead. Either keeps a configured data folder.
TEST(Platform, ChosenFromTheConfig) {
    struct Case {
        bool headless;
        bool draws, audioDevice, decodesAhead;
    };
    for (const Case c : {Case{true, false, false, false}, Case{false, true, true, true}}) {
        SCOPED_TRACE(c.headless ? "headless" : "desktop");
        EngineConfig cfg;
        cfg.headless = c.headless;
        cfg.dataDir = "/nowhere/data";
        const std::unique_ptr<Platform> platform = Platform::create(cfg);
        EXPECT_EQ(platform->drawsFrames(), c.draws);
        EXPECT_EQ(platform->hasAudioDevice(), c.audioDevice);
        EXPECT_EQ(platform->decodesAhead(), c.decodesAhead);
        EXPECT_EQ(platform->dataFolder(cfg), cfg.dataDir);
    }

    EngineConfig cfg;
    const std::unique_ptr<Surface> frame = Platform::create(cfg)->openSurface("Test", cfg);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isWindow());
    SDL_Event queued{};
    queued.type = SDL_USEREVENT;
    SDL_PushEvent(&queued);
    SDL_Event polled{};
    EXPECT_FALSE(Platform::create(cfg)->pollEvent(polled));  // headless input is the driver's, not SDL's queue
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Size size{1920, 1080}, windowed{1920, 1080};
    SDL_WindowEvent e{};
    e.event = SDL_WINDOWEVENT_RESIZED;
    EXPECT_FALSE(frame->resize(e, size, windowed));  // no size: ignored
    EXPECT_EQ(size, (Size{1920, 1080}));
    e.data1 = 800;
    e.data2 = 600;
    EXPECT_TRUE(frame->resize(e, size, windowed));   // the pixels are made anew at the new size
    EXPECT_EQ(size, (Size{800, 600}));
    EXPECT_EQ(windowed, (Size{1920, 1080}));
    EXPECT_FALSE(frame->isFullscreen());
    EXPECT_EQ(frame->windowBounds().size, (Size{}));
}

namespace {

class BareApp final : public Application {
public:
    using Application::Application;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

} // namespace

// Headless frames run to their end inside runFrames, one animation interval a frame with each step followed by
// afterStep and each frame by frameEnded. The feed stopping them ends
// them before that frame's step (finished with false); the director ending them ends them after it (true).
TEST_F(HeadlessEngine, HeadlessFramesRunOneIntervalEachUntilTheyEnd) {
    struct Case {
        const char* what;
        int endAtFrame;   // the feed's call that ends the frames
        bool byDirector;  // director().end() in that call, else the feed returns false
        int steps;
        bool closed;
    };
    for (const Case c : {Case{"the feed stops", 4, false, 3, false}, Case{"the director ends", 2, true, 2, true}}) {
        SCOPED_TRACE(c.what);
        start();
        director().runWithScene(std::make_unique<Scene>(*eng));
        BareApp app(*eng);
        int feeds = 0, ended = 0;
        std::vector<double> stepTimes;
        std::optional<bool> closed;
        Application::FrameHooks hooks;
        hooks.beforeFrame = [&] {
            if (++feeds < c.endAtFrame) return true;
            if (c.byDirector) director().end();
            return c.byDirector;
        };
        hooks.afterStep = [&] { stepTimes.push_back(director().time()); };
        hooks.frameEnded = [&] { ++ended; };
        app.runFrames(hooks, [&](bool wasClosed) { closed = wasClosed; });
        ASSERT_TRUE(closed.has_value());  // a blocking platform: over when runFrames returns
        EXPECT_EQ(*closed, c.closed);
        EXPECT_EQ(feeds, c.endAtFrame);
        ASSERT_EQ(static_cast<int>(stepTimes.size()), c.steps);
        for (int i = 0; i < c.steps; ++i)
            EXPECT_DOUBLE_EQ(stepTimes[i], (i + 1) * director().animationInterval());
        EXPECT_EQ(ended, c.steps);
    }
}

namespace {

// Sets or unsets an environment variable for one scope and puts the old value back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

} // namespace

// Without --data-dir the settings live in $XDG_DATA_HOME/sortmatch, else in $HOME/.local/share/sortmatch, else
// in .sortmatch in the working folder; an empty variable counts as unset.
TEST(Engine, WithoutADataDirSettingsLiveInTheUserDataFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("sortmatch-core-xdg-" + std::to_string(::getpid()));
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;
        fs::path expected;
    };
    const std::string xdg = (root / "xdg").string(), home = (root / "home").string();
    const Case cases[] = {
        {xdg.c_str(), home.c_str(), root / "xdg" / "sortmatch"},
        {nullptr, home.c_str(), root / "home" / ".local" / "share" / "sortmatch"},
        {"", home.c_str(), root / "home" / ".local" / "share" / "sortmatch"},
        {nullptr, nullptr, root / "cwd" / ".sortmatch"},
        {"", "", root / "cwd" / ".sortmatch"},
    };
    const fs::path oldCwd = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        fs::remove_all(root);
        fs::create_directories(root / "cwd");
        fs::current_path(root / "cwd");
        {
            ScopedEnv xdgVar("XDG_DATA_HOME", c.xdg), homeVar("HOME", c.home);
            EngineConfig cfg;
            cfg.appName = "sortmatch";
            cfg.assetRoot = root / "no-assets";
            Engine eng(cfg);
            EXPECT_EQ(fs::absolute(eng.store().file()), c.expected / "settings.json");
            EXPECT_TRUE(fs::is_directory(c.expected));
            eng.store().setBool("isVoiceOn", false);
            EXPECT_TRUE(fs::is_regular_file(c.expected / "settings.json"));
        }
        fs::current_path(oldCwd);
    }
    fs::remove_all(root);
}
