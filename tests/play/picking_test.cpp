// Picking an object up and carrying it.
#include "play_fixture.h"

#include "app/app_shell.h"
#include "engine/actions.h"

namespace {

class PickingTest : public PlayFixture {};

TEST_F(PickingTest, TheEligibleObjectWithTheHighestIndexWins) {
    // Objects 0, 1 and 2 of sub-level 4 are stacked on object 0's home; what makes the upper ones ineligible
    // decides which one the touch picks.
    struct Case {
        const char* what;
        void (*spoil)(engine::Sprite*);  // applied to objects 1 and 2
        int picked;
    };
    const Case cases[] = {
        {"all eligible", [](engine::Sprite*) {}, 2},
        {"running action", [](engine::Sprite* o) { o->runAction(engine::delay(5)); }, 0},
        {"scale 0", [](engine::Sprite* o) { o->setScale(0); }, 0},
        {"tag -1", [](engine::Sprite* o) { o->setTag(-1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        GamePlay* g = start(1, 4);
        skipIntro();
        const engine::Vec2 home = g->startPositions[0];
        const int picksBefore = effectCount("ObjectPick.mp3");
        for (int i : {1, 2}) {
            g->dragObjects[i]->setPosition(home);
            c.spoil(g->dragObjects[i]);
        }
        down(home);
        EXPECT_EQ(g->pickedIndex, c.picked);
        for (int i : {0, 1, 2}) {
            engine::Sprite* o = g->dragObjects[i];
            if (i == c.picked) {
                EXPECT_FLOAT_EQ(o->scale(), 1.1f);
                EXPECT_EQ(o->localZOrder(), 100);
            } else {
                EXPECT_NE(o->localZOrder(), 100);
                EXPECT_NE(o->scale(), 1.1f);
            }
        }
        EXPECT_EQ(effectCount("ObjectPick.mp3"), picksBefore + 1);
    }
}

TEST_F(PickingTest, TheBoxEdgeCountsAndAMissPicksNothing) {
    GamePlay* g = start(1, 4);
    skipIntro();
    const engine::Rect box = g->dragObjects[0]->worldBoundingBox();
    down({box.maxX() + 1, box.maxY()});  // beside the box: claimed, but nothing picked
    EXPECT_EQ(g->pickedIndex, -1);
    move({box.maxX() + 200, box.maxY()});
    up({box.maxX() + 200, box.maxY()});
    EXPECT_EQ(g->dragObjects[0]->position(), g->startPositions[0]);
    EXPECT_TRUE(g->handSprite->isVisible());

    down({box.maxX(), box.maxY()});  // the top-right corner
    EXPECT_EQ(g->pickedIndex, 0);
}

TEST_F(PickingTest, AHeldObjectFloats120AboveTheFingerWithTheMarkersShown) {
    struct Case {
        int ml, sl;
        float heldScale;
        bool markersShow;
    };
    for (const Case c : {Case{1, 1, 1.1f, true}, Case{2, 3, 1.2f, true}, Case{3, 2, 1.1f, false}}) {
        SCOPED_TRACE(testing::Message() << c.ml << "." << c.sl);
        GamePlay* g = startReadyToPick(c.ml, c.sl);
        const int i = highestPickable(*g);
        ASSERT_GE(i, 0);
        down(boxCentre(g->dragObjects[i]));
        ASSERT_EQ(g->pickedIndex, i);
        EXPECT_FLOAT_EQ(g->dragObjects[i]->scale(), c.heldScale);
        EXPECT_EQ(g->dragObjects[i]->localZOrder(), 100);
        EXPECT_FALSE(g->handSprite->isVisible());
        for (engine::Sprite* m : g->indications) EXPECT_EQ(m->isVisible(), c.markersShow);

        move({700, 400});
        EXPECT_EQ(g->dragObjects[i]->position(), (engine::Vec2{700, 520}));
        move({710.5f, 300});
        EXPECT_EQ(g->dragObjects[i]->position(), (engine::Vec2{710.5f, 420}));

        up({710.5f, 300});  // a wrong drop: the markers go but the right one's, the hand stays away
        EXPECT_EQ(g->pickedIndex, -1);
        const std::size_t own = static_cast<std::size_t>(g->dragObjects[i]->tag() - 1);
        for (std::size_t k = 0; k < g->indications.size(); ++k)
            EXPECT_EQ(g->indications[k]->isVisible(), c.markersShow && k == own) << "marker " << k;
        seconds(3);
        for (engine::Sprite* m : g->indications) EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(g->handSprite->isVisible());
    }
}

// A touch whose end never reaches the play scene: the held object goes home as after a wrong drop (no try-again
// cue), unscaled by the hold, the markers hide, nothing is held, and the next touch picks as usual.
TEST_F(PickingTest, ALostTouchPutsTheObjectHomeAndTheNextTouchPicksNormally) {
    enum class Loss { Cancelled, BackKeyThenNo, Background };
    struct Case {
        const char* what;
        Loss loss;
        int ml, sl;
        float restScale;
    };
    const Case cases[] = {
        {"cancelled", Loss::Cancelled, 1, 4, 1.0f},
        {"Back key, then No", Loss::BackKeyThenNo, 1, 4, 1.0f},
        {"background and back", Loss::Background, 1, 4, 1.0f},
        {"cancelled, dogs", Loss::Cancelled, 2, 3, 1.1f},
        {"Back key, then No, dogs", Loss::BackKeyThenNo, 2, 3, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamePlay* g = startReadyToPick(c.ml, c.sl);
        const int i = highestPickable(*g);
        ASSERT_GE(i, 0);
        engine::Sprite* o = g->dragObjects[i];
        const engine::Vec2 home = g->startPositions[i];
        pickAndCarry(*g, i, {home.x + 300, home.y + 50});
        ASSERT_EQ(g->pickedIndex, i);

        switch (c.loss) {
        case Loss::Cancelled:
            director().touchCancelled({10, 10});
            frames(1);
            break;
        case Loss::BackKeyThenNo:
            key(engine::Key::Back, "back");
            ASSERT_EQ(runningClass(), "LevelBackScreen");
            key(engine::Key::Back, "back");  // No
            frames(1);
            ASSERT_EQ(runningClass(), "GamePlay");
            break;
        case Loss::Background: {
            AppShell shell;
            shell.applicationDidEnterBackground();
            frames(30);  // the frames stand still in the background
            shell.applicationWillEnterForeground();
            break;
        }
        }
        EXPECT_EQ(g->pickedIndex, -1);
        for (engine::Sprite* m : g->indications) EXPECT_FALSE(m->isVisible());
        seconds(0.25);
        EXPECT_EQ(o->position(), home);
        EXPECT_FLOAT_EQ(o->scale(), c.restScale);
        EXPECT_EQ(o->localZOrder(), 1);
        EXPECT_EQ(effectCount("TryAgain.mp3"), 0);

        // The end of the lost touch, if it comes after all, does nothing; a new touch picks what it touches.
        up({10, 10});
        EXPECT_EQ(o->position(), home);
        down(boxCentre(o));
        EXPECT_EQ(g->pickedIndex, i);
        move({20, 20});
        EXPECT_EQ(o->position(), (engine::Vec2{20, 140}));
    }
}

} // namespace
