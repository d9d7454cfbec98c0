// An Android build's start, on the desktop: the start rules of StartTarget::Android in a window of SDL's
// offscreen video driver, chosen by hint so that no display variable is set (an app's process has none). The
// game starts, its frame is the size the surface has (the offscreen display's 1024 x 768, not the 1920 x 1080
// asked for), and its window fills the screen, keeps to landscape and cannot be resized.
#include "app_fixture.h"

#include "app/desktop_window.h"
#include "app/start_target.h"

#include <nlohmann/json.hpp>

#include <SDL.h>

#include <cstdlib>
#include <optional>

namespace {

class AndroidStart : public AppFixture {
protected:
    void SetUp() override {
        for (auto& [name, value] : environment_) {
            if (const char* v = std::getenv(name)) value = v;
            unsetenv(name);
        }
        setenv("SORTMATCH_RENDERER", "software", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : environment_)
            if (value) setenv(name, value->c_str(), 1);
        unsetenv("SORTMATCH_RENDERER");
        AppFixture::TearDown();
    }
    // The next SDL start opens the offscreen driver (the engine's end clears the hint).
    static void offscreenVideo() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }

private:
    std::pair<const char*, std::optional<std::string>> environment_[3] = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
};

TEST_F(AndroidStart, TheGameStartsWithoutADisplayVariableAtTheSurfacesSize) {
    CommandLine options;
    options.assets = SORTMATCH_TEST_ASSETS;
    options.dataDir = dataDir();
    options.script = writeFile("dump.txt", "dump " + (dir() / "dump.json").string() + "\n");
    resetGlobals();
    offscreenVideo();
    EXPECT_EQ(runGame(options, dir() / "sortmatch", StartTarget::Desktop), kRunFailedExit)
        << "a desktop build needs a display";
    resetGlobals();
    offscreenVideo();
    ASSERT_EQ(runGame(options, dir() / "sortmatch", StartTarget::Android), 0);
    std::ifstream in(dir() / "dump.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frameSize"], nlohmann::json::array({1024, 768}));
    EXPECT_EQ(dump["globals"]["isBigScreen"], 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / kWindowStateFile)) << "a phone's window is not remembered";
}

TEST_F(AndroidStart, TheWindowFillsTheScreenKeepsToLandscapeAndCannotBeResized) {
    EXPECT_FALSE(startRules(StartTarget::Android).needsDisplay);
    EXPECT_FALSE(startRules(StartTarget::Android).placesDesktopWindow);
    engine::EngineConfig config;
    config.headless = false;
    config.assetRoot = SORTMATCH_TEST_ASSETS;
    config.dataDir = dataDir();
    placeDeviceWindow(config);
    offscreenVideo();
    engine::Engine eng(config);
    const std::unique_ptr<engine::View> view = engine::View::create(engine::Engine::get(), "Demo");
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_TRUE(view->isFullscreenLocked()) << "F11 on a tablet's keyboard would bring the system bars back";
    EXPECT_EQ(view->frameSize(), (engine::Size{1024, 768}));
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
}

} // namespace
