// A TestEngine with the game's own state made fresh as well: the globals are reset, kiosk mode is off, the
// level select builds play scenes and the ad log is cleared when it is made, and while an engine runs the ad
// log is stamped with engine time.
//
//   GameTestEngine test{{.folderPrefix = "screens_tests_", .assetRoot = SORTMATCH_TEST_ASSETS}};
//   test.start();   ...   test.stop();   // the ad clock is cleared before the engine goes
#pragma once

#include "support/test_engine.h"

#include "ads/ads.h"
#include "common/globals.h"
#include "screens/kiosk.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "play/game_play.h"

#include <string>
#include <utility>

class GameTestEngine : public TestEngine {
public:
    explicit GameTestEngine(Options options) : TestEngine(std::move(options)) {
        resetGlobals();
        setKioskMode(false);
        GamePlay::linkLevelSelect();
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

// How many times the effect file has been played since the engine started (the log keeps the last
// engine::kRecentLogEntries effects: a long test counts from a mark instead).
inline int playedEffectCount(const std::string& file) {
    int n = 0;
    for (const auto& e : engine::Engine::get().audio().effects()) n += e.file == file;
    return n;
}

// The number of effects played so far: a mark for playedEffectCountSince.
inline std::uint64_t effectMark() { return engine::Engine::get().audio().effects().total(); }

// How many times the effect file has been played since the mark (at most the log's last entries back).
inline int playedEffectCountSince(std::uint64_t mark, const std::string& file) {
    const auto& effects = engine::Engine::get().audio().effects();
    const std::uint64_t first = effects.total() - effects.size();   // the number of the oldest entry kept
    int n = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) n += first + i >= mark && effects[i].file == file;
    return n;
}

// The class name of the running scene, as the state dump names it; a plain scene holding one layer of ours
// (the quit confirmation) is named by that layer. Empty when nothing of ours runs.
inline std::string runningSceneClass() {
    engine::Scene* s = engine::Engine::get().director().runningScene();
    if (!s) return "";
    if (!s->className().empty()) return s->className();
    for (engine::Node* child : s->children())
        if (!child->className().empty()) return child->className();
    return "";
}
