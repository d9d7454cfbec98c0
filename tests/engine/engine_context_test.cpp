// The engine context: one at a time, reachable while it lives.
#include "engine/engine.h"
#include "engine/store.h"

#include "headless_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(Engine, WithoutADataDirSettingsLiveInTheUserDataFolder) {
    const auto xdg = std::filesystem::temp_directory_path() / ("sortmatch-core-xdg-" + std::to_string(::getpid()));
    std::filesystem::remove_all(xdg);
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    {
        EngineConfig cfg;
        cfg.assetRoot = xdg / "no-assets";
        Engine eng(cfg);
        EXPECT_EQ(eng.store().file(), xdg / "sortmatch" / "settings.json");
        EXPECT_TRUE(std::filesystem::is_directory(xdg / "sortmatch"));
    }
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(xdg);
}
