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
#include "common/globals.h"
#include "app/run_loop.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/view.h"
#include "support/game_test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

class AppFixture : public ::testing::Test {
protected:
    void TearDown() override { stopEngine(); }

    // No view: the AppShell makes it on launch.
    void startEngine(int frameWidth = 1920, int frameHeight = 1080) { test_.start(frameWidth, frameHeight); }

    // The AppShell goes first (it shuts the audio down), then the engine.
    void stopEngine() {
        if (test_.running()) director().reset();
        destroyAppShell();
        test_.stop();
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
        return runGame(options, dir() / "sortmatch");
    }

    std::filesystem::path dir() const { return test_.folder(); }
    std::filesystem::path dataDir() const { return test_.dataDir(); }
    std::filesystem::path writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir() / name) << text;
        return dir() / name;
    }

    engine::Director& director() { return engine::Engine::get().director(); }
    engine::Audio& audio() { return engine::Engine::get().audio(); }
    engine::KeyValueStore& store() { return engine::Engine::get().store(); }

private:
    GameTestEngine test_{{.folderPrefix = "app_tests_",
                          .assetRoot = SORTMATCH_TEST_ASSETS,
                          .dataSubfolder = "data",
                          .designView = false}};
};
