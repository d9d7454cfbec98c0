// A headless engine per test on a 1920 x 1080 frame (2169 x 1220 design units), a fresh settings folder, the
// globals and the ad log reset, the ad log stamped with engine time. Time advances frame by frame.
//
//   class MyTest : public ScreenFixture {};
//   TEST_F(MyTest, X) { run(MainMenu::create(engine::Engine::get())); seconds(1.0); tap(centre()); EXPECT_EQ(adCalls(), ...); }
#pragma once

#include "ads/ads.h"
#include "common/globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "support/game_test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { test_.start(); }
    void TearDown() override { test_.stop(); }

    engine::Engine& engine() const { return engine::Engine::get(); }
    engine::Director& director() { return engine().director(); }
    engine::KeyValueStore& store() { return engine::Engine::get().store(); }
    engine::Audio& audio() { return engine::Engine::get().audio(); }
    engine::Size winSize() { return director().winSize(); }
    engine::Vec2 centre() { return {winSize().width / 2, winSize().height / 2}; }

    template <class S>
    S* run(std::unique_ptr<S> scene) {
        S* raw = scene.get();
        director().runWithScene(std::move(scene));
        return raw;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    // One frame with a touch that goes down and up at p.
    void tap(engine::Vec2 p) {
        director().touchBegan(p);
        director().touchEnded(p);
        director().stepFrame();
    }
    // One frame with a key released.
    void key(engine::Key k, const std::string& name) {
        director().keyReleased({k, name});
        director().stepFrame();
    }

    // The calls the scenes make into the ad bridge, in order (plugin-level and listener entries left out).
    static std::vector<std::string> adCalls() {
        static const std::vector<std::string> sceneCalls = {"ShowAdmobFullScreen", "ShowBannerAd",
                                                            "HideBannerAd",        "ShowNativeBannerAd",
                                                            "HideNativeBannerAd",  "showMoreApps"};
        std::vector<std::string> out;
        for (const ads::AdCall& c : ads::callLog())
            for (const auto& name : sceneCalls)
                if (c.call == name) out.push_back(c.call);
        return out;
    }

    int effectCount(const std::string& file) { return playedEffectCount(file); }
    int clicks() { return effectCount("btnClick.mp3"); }

    std::string runningClass() { return runningSceneClass(); }

private:
    GameTestEngine test_{{.folderPrefix = "screens_tests_", .assetRoot = SORTMATCH_TEST_ASSETS}};
};
