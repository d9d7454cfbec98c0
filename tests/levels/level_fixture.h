// A headless engine per test on a 1920 x 1080 frame (2169 x 1220 design units) with a fresh settings folder,
// and a running play scene for one main level and sub-level. Time advances frame by frame (1/60 s); touches
// go through the director like a child's finger.
//
//   class MyTest : public LevelFixture {};
//   TEST_F(MyTest, X) {
//       GamePlay& g = start(6, 1);
//       frames(30);                                   // 0.5 s of the entrance
//       skipIntro();                                  // to the end of the intro: the listeners are live
//       carry(0, correctPoint(0));                    // pick object 0 and let it go over its target
//       frames(60);                                   // let the snap animation end
//   }
//
// Positions in the tests are written like the layout tables: offsets from the window centre (at()).
#pragma once

#include "common/globals.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "play/drag_and_drop_rules.h"
#include "play/game_play.h"
#include "play/play_timer.h"
#include "play/target_zones.h"
#include "support/game_test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct Off {
    float dx = 0;
    float dy = 0;
};

// The screen shapes the level tests go through (restart), from 4:3 to 21:9.
struct ScreenShape {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
inline constexpr ScreenShape kScreenShapes[] = {{2048, 1536}, {2160, 1440}, {1920, 1200}, {1920, 1080},
                                                {2340, 1080}, {2400, 1080}, {2520, 1080}};

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_.start();
        std::srand(7);  // the random reveals draw from rand(); a fixed seed keeps every run the same
    }

    void TearDown() override { test_.stop(); }

    // A fresh engine on a frame of w x h pixels (the design view of the game), with the wide-screen flag the
    // launch would set for it.
    void restart(int w, int h) {
        test_.start(w, h);
        isBigScreen = static_cast<float>(w) / static_cast<float>(h) > 1.78f ? 1 : 0;
        std::srand(7);
    }

    engine::Engine& engine() const { return engine::Engine::get(); }
    engine::Director& director() { return engine().director(); }

    // Builds and runs a play scene for main level ml, sub-level sl; nothing has advanced yet.
    GamePlay& start(int ml, int sl) {
        MainLevel = ml;
        SubLevel = sl;
        auto scene = GamePlay::create(engine(), {ml, sl});
        if (!scene) throw std::runtime_error("GamePlay set-up failed");
        scene_ = scene.get();
        director().runWithScene(std::move(scene));
        return *scene_;
    }
    GamePlay& scene() { return *scene_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }
    // A tenth of a second after the end of the intro (kIntroSeconds after set-up), when touches are handled.
    static constexpr int kPastIntroFrames = static_cast<int>((kIntroSeconds + 0.1) * 60 + 0.5);

    // Runs to just after the end of the intro, counted from set-up.
    void skipIntro() { frames(kPastIntroFrames - static_cast<int>(director().frames())); }

    engine::Vec2 at(Off o) const {
        const engine::Size w = scene_->winSize;
        return {w.width / 2 + o.dx, w.height / 2 + o.dy};
    }
    Off offsetOf(engine::Vec2 p) const {
        const engine::Size w = scene_->winSize;
        return {p.x - w.width / 2, p.y - w.height / 2};
    }

    engine::Sprite* object(int i) { return scene_->dragObjects.at(static_cast<std::size_t>(i)); }
    int count() const { return static_cast<int>(scene_->dragObjects.size()); }
    static int nameOf(const engine::Node* n) { return std::atoi(n->name().c_str()); }

    // The object can be picked now: visible, not placed, not moving.
    bool pickable(int i) {
        engine::Sprite* o = object(i);
        return o->scale() != 0 && o->tag() != -1 && o->numberOfRunningActions() == 0;
    }
    // Objects that are shown and not yet placed.
    std::vector<int> shownUnplaced() {
        std::vector<int> out;
        for (int i = 0; i < count(); ++i)
            if (object(i)->scale() > 0.01f && object(i)->tag() != -1) out.push_back(i);
        return out;
    }
    int firstPickable() {
        for (int i = 0; i < count(); ++i)
            if (pickable(i)) return i;
        return -1;
    }

    // The first pickable object, waiting up to a second for one to finish appearing; -1 when none comes.
    int nextPickable() {
        for (int f = 0; f < 60; ++f) {
            const int i = firstPickable();
            if (i >= 0) return i;
            frames(1);
        }
        return firstPickable();
    }

    // A point inside object i's box that no pickable object of higher index covers (the pick takes the
    // highest index), so the pick does not depend on the art's sizes.
    engine::Vec2 pickPoint(int i) {
        const engine::Rect box = object(i)->worldBoundingBox();
        const float fractions[] = {0.5f, 0.3f, 0.7f, 0.1f, 0.9f, 0.2f, 0.8f};
        for (float fy : fractions)
            for (float fx : fractions) {
                const engine::Vec2 p{box.minX() + fx * box.size.width, box.minY() + fy * box.size.height};
                bool covered = false;
                for (int j = i + 1; j < count() && !covered; ++j)
                    covered = pickable(j) && object(j)->worldBoundingBox().containsPoint(p);
                if (!covered) return p;
            }
        ADD_FAILURE() << "object " << i << " is covered by objects of higher index";
        return object(i)->position();
    }

    // Where object i lands on a correct drop: its target point, or its shadow in the shadow sub-levels.
    engine::Vec2 correctPoint(int i) {
        if (!scene_->shadowSprites.empty())
            return scene_->shadowSprites.at(static_cast<std::size_t>(i))->position();
        return scene_->targetPositions.at(static_cast<std::size_t>(object(i)->tag() - 1));
    }
    // Where a drop of object i is wrong: the centre of another target's zone; in the shadow sub-levels, to the
    // right of its shadow by more than the held object's extent.
    engine::Vec2 wrongPoint(int i) {
        const zones::SubLevelZones& z = zones::forSubLevel(scene_->mainLevel, scene_->subLevel);
        for (const zones::Zone& other : z.zones)
            if (other.target != object(i)->tag()) return at({other.centre().x, other.centre().y});
        const engine::Size s = object(i)->contentSize();
        const engine::Vec2 c = correctPoint(i);
        return {c.x + 1.5f * (s.width + s.height) + 20, c.y};
    }

    // One frame each: the finger goes down on object i, moves so that the object floats at objectAt, and
    // comes up. Fails the test when the pick misses the object.
    void carry(int i, engine::Vec2 objectAt) {
        const engine::Vec2 down = pickPoint(i);
        director().touchBegan(down);
        frames(1);
        EXPECT_EQ(scene_->pickedIndex, i) << "the touch did not pick object " << i;
        const engine::Vec2 finger{objectAt.x, objectAt.y - drag::kHeldAboveFinger};
        director().touchMoved(finger);
        frames(1);
        director().touchEnded(finger);
        frames(1);
    }
    // A correct drop of object i, then frames until its placement is counted (the snap animation has
    // ended). Returns false when it is not counted within 1.5 s.
    bool placeUntilCounted(int i) {
        const int before = scene_->placedCount;
        carry(i, correctPoint(i));
        for (int f = 0; f < 90 && scene_->placedCount == before; ++f) frames(1);
        return scene_->placedCount == before + 1;
    }
    // A correct drop of object i, counted, and half a second more for the reveals it starts.
    void place(int i) {
        EXPECT_TRUE(placeUntilCounted(i)) << "object " << i << " was not counted";
        frames(30);
    }

private:
    GameTestEngine test_{{.folderPrefix = "levels_tests_", .assetRoot = SORTMATCH_TEST_ASSETS}};
    GamePlay* scene_ = nullptr;
};
