// The engine context: one at a time, reachable while it lives.
#include "engine/engine.h"
#include "engine/store.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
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
