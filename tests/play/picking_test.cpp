// Picking an object up and carrying it.
#include "play_fixture.h"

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
        director().reset();
        GamePlay* g = start(c.ml, c.sl);
        skipIntro();
        seconds(1);  // levels whose objects pop in after the intro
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

        up({710.5f, 300});  // a wrong drop: the markers go, the hand stays away
        EXPECT_EQ(g->pickedIndex, -1);
        for (engine::Sprite* m : g->indications) EXPECT_FALSE(m->isVisible());
        seconds(3);
        EXPECT_FALSE(g->handSprite->isVisible());
    }
}

TEST_F(PickingTest, ACancelledTouchKeepsThePickAndTheNextTouchCarriesIt) {
    GamePlay* g = start(1, 4);
    skipIntro();
    down(boxCentre(g->dragObjects[0]));
    director().touchCancelled({10, 10});
    frames(1);
    EXPECT_EQ(g->pickedIndex, 0);

    // A new touch elsewhere picks nothing new but carries and drops the held object.
    down(boxCentre(g->dragObjects[5]));
    EXPECT_EQ(g->pickedIndex, 0);
    const engine::Vec2 target = g->targetPositions[0];
    move({target.x, target.y - 120});
    up({target.x, target.y - 120});
    EXPECT_EQ(g->pickedIndex, -1);
    EXPECT_EQ(g->dragObjects[0]->position(), target);
    EXPECT_GT(g->dragObjects[0]->numberOfRunningActions(), 0);
}

} // namespace
