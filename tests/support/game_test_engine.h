// A TestEngine with the game's own state made fresh as well: the globals are reset and the ad log is cleared
// when it is made, and while an engine runs the ad log is stamped with engine time.
//
//   GameTestEngine test{{.folderPrefix = "screens_tests_", .assetRoot = SORTMATCH_TEST_ASSETS}};
//   test.start();   ...   test.stop();   // the ad clock is cleared before the engine goes
#pragma once

#include "support/test_engine.h"

#include "ads/ads.h"
#include "app/globals.h"

#include <utility>

class GameTestEngine : public TestEngine {
public:
    explicit GameTestEngine(Options options) : TestEngine(std::move(options)) {
        resetGlobals();
        ads::clearCallLog();
    }
    ~GameTestEngine() { stop(); }

    void start(int frameWidth = 1920, int frameHeight = 1080) {
        TestEngine::start(frameWidth, frameHeight);
        ads::setClock([] { return engine::Engine::get().director().time(); });
    }
    void stop() {
        if (running()) director().reset();
        ads::setClock({});
        TestEngine::stop();
    }
};
