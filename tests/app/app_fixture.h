// A headless engine per test with a fresh settings folder, the globals and the ad log reset; launch goes through
// the entry hook and the AppShell exactly as the platform drives it. Time advances frame by frame.
//
//   class MyTest : public AppFixture {};
//   TEST_F(MyTest, X) { startEngine(2160, 1080); launch(); frames(60); EXPECT_EQ(isBigScreen, 1); }
//   TEST_F(MyTest, Y) { EXPECT_EQ(runHeadless("s.txt", "wait 1\n"), 0); }     // a whole run, engine and all
#pragma once

#include "ads/ads.h"
#include "app/app_shell.h"
#include "app/command_line.h"
#include "app/globals.h"
#include "app/run_loop.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("app_tests_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dataDir());
        resetGlobals();
        ads::clearCallLog();
    }

    void TearDown() override {
        stopEngine();
        std::filesystem::remove_all(dir_);
    }

    void startEngine(int frameWidth = 1920, int frameHeight = 1080) {
        engine::EngineConfig config;
        config.headless = true;
        config.frameWidth = frameWidth;
        config.frameHeight = frameHeight;
        config.assetRoot = SORTMATCH_TEST_ASSETS;
        config.dataDir = dataDir();
        engine_ = std::make_unique<engine::Engine>(config);
        ads::setClock([] { return engine::Engine::get().director().time(); });
    }

    // The AppShell goes first (it shuts the audio down), then the engine.
    void stopEngine() {
        if (engine_) director().reset();
        destroyAppShell();
        ads::setClock({});
        engine_.reset();
    }

    // Entry hook, surface attributes, launch: as the platform does it.
    void launch() {
        appEntryHook(nullptr);
        appShell()->initGLContextAttrs();
        ASSERT_TRUE(appShell()->applicationDidFinishLaunching());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }

    // One headless run of the whole game (as the command line would start it) with the test's data folder and
    // a script; no engine of the fixture may be alive. Returns the exit status.
    int runHeadless(const std::string& scriptName, const std::string& scriptText,
                    const std::function<void(CommandLine&)>& adjust = {}) {
        CommandLine options;
        options.headless = true;
        options.assets = SORTMATCH_TEST_ASSETS;
        options.dataDir = dataDir();
        options.script = writeFile(scriptName, scriptText);
        if (adjust) adjust(options);
        resetGlobals();
        return runGame(options, dir_ / "sortmatch");
    }

    std::filesystem::path dir() const { return dir_; }
    std::filesystem::path dataDir() const { return dir_ / "data"; }
    std::filesystem::path writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    engine::Director& director() { return engine::Engine::get().director(); }
    engine::Audio& audio() { return engine::Engine::get().audio(); }
    engine::KeyValueStore& store() { return engine::Engine::get().store(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};
