// A headless engine per test on a 1920 x 1080 frame (2169 x 1220 design units) with no asset folder, so every
// picture is a 100 x 100 placeholder and results do not depend on the art. The globals, the ad log and rand()
// are reset. Time advances frame by frame; touches go through Director::touchBegan/Moved/Ended.
//
//   GamePlay* g = start(1, 4);   skipIntro();   dropOnTarget(*g, 0);   seconds(0.7);   EXPECT_EQ(g->placedCount, 1);
#pragma once

#include "ads/ads.h"
#include "common/globals.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "play/drag_and_drop_rules.h"
#include "play/game_play.h"
#include "play/play_timer.h"
#include "support/game_test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class PlayFixture : public ::testing::Test {
protected:
    // The intro ends (listeners installed) in the frame in which kIntroSeconds (7.1 s) have passed.
    static constexpr int kIntroFrames = static_cast<int>(kIntroSeconds * 60 + 0.5);

    void SetUp() override {
        test_.start();
        std::srand(1);
    }

    void TearDown() override { test_.stop(); }

    engine::Engine& engine() const { return engine::Engine::get(); }
    engine::Director& director() { return engine().director(); }
    engine::Audio& audio() { return engine::Engine::get().audio(); }
    engine::KeyValueStore& store() { return engine::Engine::get().store(); }

    // A new play scene for ml.sl, running.
    GamePlay* start(int ml, int sl) {
        MainLevel = ml;
        SubLevel = sl;
        auto scene = GamePlay::create(engine(), {ml, sl});
        GamePlay* raw = scene.get();
        director().runWithScene(std::move(scene));
        return raw;
    }
    GamePlay* running() { return dynamic_cast<GamePlay*>(director().runningScene()); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    void skipIntro() { frames(kIntroFrames); }
    // A fresh play scene for ml.sl (any earlier one dropped), one second past its intro, when the objects that
    // pop in after the intro stand ready to be picked.
    GamePlay* startReadyToPick(int ml, int sl) {
        director().reset();
        GamePlay* g = start(ml, sl);
        skipIntro();
        seconds(1);
        return g;
    }

    // One frame each.
    void down(engine::Vec2 p) { director().touchBegan(p), director().stepFrame(); }
    void move(engine::Vec2 p) { director().touchMoved(p), director().stepFrame(); }
    void up(engine::Vec2 p) { director().touchEnded(p), director().stepFrame(); }
    void tap(engine::Vec2 p) {
        director().touchBegan(p);
        director().touchEnded(p);
        director().stepFrame();
    }
    void key(engine::Key k, const std::string& name) {
        director().keyReleased({k, name});
        director().stepFrame();
    }

    static engine::Vec2 centreOf(const engine::Rect& r) {
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    static engine::Vec2 boxCentre(const engine::Node* n) { return centreOf(n->worldBoundingBox()); }

    // Picks object i at its centre and carries it so that the picture's anchor ends at `where`; 2 frames.
    void pickAndCarry(GamePlay& g, int i, engine::Vec2 where) {
        down(boxCentre(g.dragObjects[i]));
        move({where.x, where.y - drag::kHeldAboveFinger});
    }
    // Three frames: pick object i, carry it onto `where`, let go.
    void dropAt(GamePlay& g, int i, engine::Vec2 where) {
        pickAndCarry(g, i, where);
        up({where.x, where.y - drag::kHeldAboveFinger});
    }
    // A correct drop onto the object's target (or, in the shadow sub-levels, its shadow).
    void dropOnTarget(GamePlay& g, int i) {
        if (!g.shadowSprites.empty()) {
            dropAt(g, i, g.shadowSprites[i]->position());
        } else {
            dropAt(g, i, g.targetPositions[g.dragObjects[i]->tag() - 1]);
        }
    }

    // The highest index that can be picked now, or -1.
    static int highestPickable(const GamePlay& g) {
        for (int i = static_cast<int>(g.dragObjects.size()) - 1; i >= 0; --i) {
            const engine::Sprite* o = g.dragObjects[i];
            if (o->tag() != -1 && o->scale() != 0 && o->numberOfRunningActions() == 0) return i;
        }
        return -1;
    }

    // Drops the highest pickable object on its target and waits until its snap has been counted.
    void placeOne(GamePlay& g) {
        for (int guard = 0; highestPickable(g) < 0 && guard < 600; ++guard) frames(1);
        const int before = g.placedCount;
        dropOnTarget(g, highestPickable(g));
        for (int guard = 0; g.placedCount == before && guard < 600; ++guard) frames(1);
        ASSERT_EQ(g.placedCount, before + 1) << "a correct drop was not counted";
    }
    // Places objects one by one until `leave` are left.
    void placeAll(GamePlay& g, int leave = 0) {
        while (g.placedCount < static_cast<int>(g.dragObjects.size()) - leave && !::testing::Test::HasFailure())
            placeOne(g);
    }

    int effectCount(const std::string& file) { return playedEffectCount(file); }
    std::vector<std::string> effectFiles() {
        std::vector<std::string> out;
        for (const auto& e : audio().effects()) out.push_back(e.file);
        return out;
    }
    static int adCount(const std::string& call) {
        int n = 0;
        for (const ads::AdCall& c : ads::callLog()) n += c.call == call;
        return n;
    }
    std::string runningClass() { return runningSceneClass(); }

private:
    GameTestEngine test_{{.folderPrefix = "play_tests_"}};
};
