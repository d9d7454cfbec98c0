// The reveal tables on small hand-made scenes: the random reveal, the fixed reveals of main level 2, the
// shadow fade, the pair reveals of main levels 5 and 8 and the screen swap of main level 3, sub-level 2.
#include "play_fixture.h"

#include "play/drop_variants.h"

#include <deque>
#include <string>

namespace {

// Each test builds a bare scene, marks objects as waiting, runs the reveal code directly or
// through addScore(), and checks the result after a set number of frames. At 60 frames a second,
// the 12 frames used for a reveal are 0.2 s. Where the level matters to the scene, MainLevel and
// SubLevel must be set before bare(), which copies them.
class RevealTablesTest : public PlayFixture {
protected:
    // A bare running play scene (no set-up) with `count` objects of tag 1, named 0, 1, ..., shown (opacity 255,
    // scale 1) at homes (100 i, 100), with resting scales 0.5 + 0.1 i; plus `shadows` shadow sprites.
    GamePlay* bare(int count, int shadows = 0) {
        auto scene = std::make_unique<GamePlay>(engine());
        // Taken before the unique_ptr is moved into the director, because scene is null after
        // that. A test that loops over cases resets the director and asks for a new pointer each
        // round.
        GamePlay* g = scene.get();
        g->mainLevel = MainLevel;  // the level, read as set-up reads it
        g->subLevel = SubLevel;
        g->spec = levels::findSubLevel({MainLevel, SubLevel});
        g->winSize = director().winSize();
        for (int i = 0; i < count; ++i) {
            auto* o = g->addChild(engine::Sprite::create(engine().assets(), "object.png"));
            o->setTag(1);
            o->setName(std::to_string(i));
            o->setPosition({100.0f * i, 100});
            g->dragObjects.push_back(o);
            g->startPositions.push_back({100.0f * i, 100});
            // All objects have tag 1, so their resting scales go into the first list, indexed by
            // object number. Object 3 gets 0.5 + 0.3 = 0.8, a value the tests below rely on.
            g->slotScales[0].push_back(0.5f + 0.1f * i);
        }
        for (int i = 0; i < shadows; ++i) g->shadowSprites.push_back(g->addChild(engine::Sprite::create(engine().assets(), "s.png")));
        director().runWithScene(std::move(scene));
        frames(1);
        return g;
    }
    // Puts an object into the state the random and pair reveals look for: opacity 254 instead of
    // 255, and scale 0. A reveal is then visible as opacity 255 and a scale that grows.
    static void wait(GamePlay& g, int i) {
        g.dragObjects[i]->setOpacity(254);
        g.dragObjects[i]->setScale(0);
    }
    // A draw function that hands out the given values in turn and counts the draws.
    struct ScriptedDraw {
        // Must hold at least as many values as the code under test draws, since front() on an
        // empty deque is undefined. The function from fn() captures this, so the struct has to
        // outlive it.
        std::deque<int> values;
        int draws = 0;
        drop::Draw fn() {
            return [this](int a, int b) {
                EXPECT_EQ(a, 1);
                EXPECT_GE(b, 1);
                ++draws;
                const int v = values.front();
                values.pop_front();
                return v;
            };
        }
    };
};

TEST_F(RevealTablesTest, RandomRevealDrawsUntilItHitsAWaitingObject) {
    GamePlay* g = bare(6);
    wait(*g, 3);
    wait(*g, 5);
    g->dragObjects[2]->setTag(-1);
    g->dragObjects[2]->setOpacity(254);  // placed: never a candidate, whatever its opacity

    // Range 5, stop value 10. Draw 2 hits the placed object and draw 4 one that is already shown,
    // so both miss; draw 3 hits a waiting object and ends the search. Object 5, also waiting, is
    // never reached.
    ScriptedDraw d{{2, 4, 3}};
    EXPECT_EQ(drop::chooseRandomReveal(*g, 5, 10, d.fn()), 3);
    EXPECT_EQ(d.draws, 3);
}

TEST_F(RevealTablesTest, RandomRevealStopsAfterAMissAtTheStopValueOrWhenNothingWaits) {
    struct Case {
        const char* what;
        int placedCount;
        std::vector<int> waiting;
        std::deque<int> draws;
        int revealed;
        int drawsUsed;
    };
    const Case cases[] = {
        {"a hit at the stop value still reveals", 4, {3}, {3}, 3, 1},
        {"a miss at the stop value stops", 4, {3}, {1}, -1, 1},
        {"a miss past the stop value stops", 9, {3}, {2}, -1, 1},
        {"nothing waiting stops after one draw", 0, {}, {2}, -1, 1},
        {"object 0 is never drawn, so it never counts as waiting", 0, {0}, {4}, -1, 1},
        {"waiting beyond the range does not keep it drawing", 0, {5}, {4}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        GamePlay* g = bare(6);
        for (int i : c.waiting) wait(*g, i);
        g->placedCount = c.placedCount;
        ScriptedDraw d{c.draws};
        // Range and stop value are both 4 here. With 9 placed and object 3 waiting, a draw of 2
        // misses and the count is past 4, so the result is -1. Every script holds a single value,
        // so no case may draw twice.
        EXPECT_EQ(drop::chooseRandomReveal(*g, 4, 4, d.fn()), c.revealed);
        EXPECT_EQ(d.draws, c.drawsUsed);
    }
}

TEST_F(RevealTablesTest, ARevealedObjectTakesTheHomeThePlacedOneLeft) {
    struct Case {
        int ml, sl;
        float scale;
    };
    for (const Case c : {Case{2, 3, 1.1f}, Case{3, 1, 0.8f}, Case{6, 1, 0.8f}, Case{7, 2, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << c.ml << "." << c.sl);
        director().reset();
        MainLevel = c.ml;
        SubLevel = c.sl;
        GamePlay* g = bare(6);
        // With one candidate the outcome is certain, whatever rand() yields. The scale expected is
        // this 0.8 except in 2.3, where a revealed object grows to 1.1.
        wait(*g, 3);  // the only waiting object: resting scale 0.8
        g->dragObjects[1]->setPosition({500, 500});  // object 1 has just been dropped on its target

        drop::runAfterEffect(*g, 1, levels::findSubLevel({c.ml, c.sl})->after);
        EXPECT_EQ(g->dragObjects[1]->tag(), -1);
        engine::Sprite* shown = g->dragObjects[3];
        EXPECT_EQ(shown->opacity(), 255);
        // This is the home of object 1, not object 3's own (300, 100) nor the drop point (500,
        // 500). The stored home has to change too, because a lost or wrong drop sends an object
        // back to startPositions.
        EXPECT_EQ(shown->position(), (engine::Vec2{100, 100}));
        EXPECT_EQ(g->startPositions[3], (engine::Vec2{100, 100}));
        frames(6);
        EXPECT_GT(shown->scale(), c.scale);  // ease-back-out overshoots on the way
        frames(6);
        EXPECT_FLOAT_EQ(shown->scale(), c.scale);
    }
}

TEST_F(RevealTablesTest, MainLevel4Sub2FadesTheShadowThenRevealsAtRandom) {
    MainLevel = 4;
    SubLevel = 2;
    GamePlay* g = bare(6, 6);
    wait(*g, 2);
    std::srand(7);
    drop::runAfterEffect(*g, 0, levels::findSubLevel({4, 2})->after);
    // No frame has been stepped yet, so the reveal takes effect within the call and does not wait
    // for the fade. The shadow is still opaque after 30 frames (0.5 s) and gone after 36 (0.6 s).
    EXPECT_EQ(g->dragObjects[2]->opacity(), 255);
    frames(30);
    EXPECT_EQ(g->shadowSprites[0]->opacity(), 255);
    frames(6);
    EXPECT_EQ(g->shadowSprites[0]->opacity(), 0);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(g->shadowSprites[i]->opacity(), 255);
}

TEST_F(RevealTablesTest, MainLevel2ShowsTheFixedNextObject) {
    struct Case {
        int sl;
        int placed;
        int shown;  // -1: none
        float scale;
    };
    // In 2.1 the next object grows to 1.0, whatever its resting scale. In 2.2 it grows to its own
    // resting scale from bare(): object 7 to 0.5 + 0.7 = 1.2, object 11 to 1.6. Thirteen objects
    // are needed because the indices run up to 12.
    const Case cases[] = {
        {1, 0, 1, 1.0f},  {1, 1, 4, 1.0f},  {1, 2, 3, 1.0f},  {1, 3, -1, 0},
        {2, 0, 2, 0.7f},  {2, 4, 3, 0.8f},  {2, 6, 7, 1.2f},  {2, 10, 9, 1.4f}, {2, 12, 11, 1.6f},
        {2, 2, -1, 0},    {2, 11, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "2." << c.sl << " placing " << c.placed);
        director().reset();
        GamePlay* g = bare(13);
        for (int i = 0; i < 13; ++i)
            if (i != c.placed) g->dragObjects[i]->setScale(0);
        // Only the scale is cleared and the opacity stays 255, so these fixed reveals have to work
        // without the waiting mark that the random ones need.
        drop::runAfterEffect(*g, c.placed, levels::findSubLevel({2, c.sl})->after);
        frames(12);
        for (int i = 0; i < 13; ++i) {
            if (i == c.placed) continue;
            EXPECT_FLOAT_EQ(g->dragObjects[i]->scale(), i == c.shown ? c.scale : 0.0f) << "object " << i;
        }
    }
}

TEST_F(RevealTablesTest, PairLevelsShowAPairEverySecondCount) {
    struct Case {
        int ml;
        int objects;
        int countAfter;  // placedCount after addScore
        std::vector<int> shown;
    };
    // An even count k that shows a pair shows object k/2 and its partner, 8 further on in level 5
    // and 5 further on in level 8. Count 8 therefore gives 4 and 12, or 4 and 9.
    const Case cases[] = {
        {5, 16, 2, {1, 9}},  {5, 16, 3, {}},       {5, 16, 8, {4, 12}}, {5, 16, 14, {7, 15}},
        {5, 16, 16, {}},     {8, 10, 2, {1, 6}},   {8, 10, 8, {4, 9}},  {8, 10, 10, {}},
        {8, 10, 9, {}},
        {8, 8, 8, {}},  // the count that completes the sub-level reveals nothing, even where a pair is due
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ml << " count " << c.countAfter);
        director().reset();
        MainLevel = c.ml;
        // Set again for every case, because a case that completes the sub-level leaves this global
        // at 2.
        SubLevel = 1;
        GamePlay* g = bare(c.objects);
        for (int i = 0; i < c.objects; ++i) wait(*g, i);
        // One below the wanted count, so that the single addScore() call lands exactly on it. All
        // objects wait, even those that earlier counts would have shown, so any extra reveal is
        // noticed.
        g->placedCount = c.countAfter - 1;
        g->addScore();
        EXPECT_EQ(g->placedCount, c.countAfter);
        frames(12);
        for (int i = 0; i < c.objects; ++i) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
            EXPECT_EQ(g->dragObjects[i]->opacity(), shown ? 255 : 254) << "object " << i;
            EXPECT_FLOAT_EQ(g->dragObjects[i]->scale(), shown ? 1.0f : 0.0f) << "object " << i;
        }
        EXPECT_EQ(SubLevel, c.countAfter == c.objects ? 2 : 1);
    }
}

TEST_F(RevealTablesTest, TheNinthPlacementOfMainLevel3Sub2SwapsTheScreens) {
    for (int countAfter : {8, 9, 10}) {
        SCOPED_TRACE(testing::Message() << "count " << countAfter);
        director().reset();
        MainLevel = 3;
        SubLevel = 2;
        GamePlay* g = bare(18, 18);
        // The two lists split the 18 indices into nine and nine. An object and its shadow share an
        // index, so both follow the same list.
        const std::vector<int> firstScreen = {0, 1, 2, 3, 4, 9, 10, 11, 12};
        const std::vector<int> secondScreen = {5, 6, 7, 8, 13, 14, 15, 16, 17};
        for (int i : secondScreen) {
            g->dragObjects[i]->setScale(0);
            g->shadowSprites[i]->setScale(0);
        }
        g->placedCount = countAfter - 1;
        g->addScore();
        // Counts 8 and 10 check that the swap belongs to the ninth placement alone: before and
        // after it, both screens must keep their scales.
        const bool swap = countAfter == 9;

        frames(24);  // 0.4 s: the first screen has shrunk away, the second not yet begun to grow
        for (int i : firstScreen) {
            EXPECT_FLOAT_EQ(g->dragObjects[i]->scale(), swap ? 0.0f : 1.0f) << "object " << i;
            EXPECT_FLOAT_EQ(g->shadowSprites[i]->scale(), swap ? 0.0f : 1.0f) << "shadow " << i;
        }
        for (int i : secondScreen) EXPECT_FLOAT_EQ(g->dragObjects[i]->scale(), 0.0f) << "object " << i;
        frames(18);  // 0.7 s
        for (int i : secondScreen) {
            EXPECT_FLOAT_EQ(g->dragObjects[i]->scale(), swap ? 1.0f : 0.0f) << "object " << i;
            EXPECT_FLOAT_EQ(g->shadowSprites[i]->scale(), swap ? 1.0f : 0.0f) << "shadow " << i;
        }
    }
}

} // namespace
