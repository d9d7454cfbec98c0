// Dropping: the drop area and its edges beside the hole's zone, what a correct drop does and when it counts,
// the return after a wrong drop with its try-again cue, and main level 1's reveals.
#include "play_fixture.h"

#include "engine/particle_system.h"
#include "play/target_zones.h"

#include <set>

namespace {

class DroppingTest : public PlayFixture {};

// Sub-level 4 of main level 1: object 0 has tag 1; its target T and drop area (T.x-150, T.y-30, 150 x 180).
// Left of and above the area the held picture's centre is outside the hole's zone, so the area alone decides
// unless the finger, 120 below the picture, is in the zone (just above the area it is, and the drop counts);
// right of and below it the centre lies in the zone around the hole, and the drop counts there too.
TEST_F(DroppingTest, TheDropAreaReachesLeftAndUpFromTheTargetAndItsEdgesCount) {
    enum Edge { Left, Right, Bottom, Top };
    struct Case {
        const char* what;
        Edge edge;
        float beyond;  // 0: the boxes touch; > 0: that far apart
        bool correct;
    };
    const Case cases[] = {
        {"touching the left edge", Left, 0, true},       {"just left of it", Left, 1, false},
        {"touching the right edge (the target's x)", Right, 0, true},
        {"wholly right of the target, in the hole's zone", Right, 0.5f, true},
        {"touching the bottom edge", Bottom, 0, true},   {"just below it, in the hole's zone", Bottom, 1, true},
        {"touching the top edge", Top, 0, true},
        {"just above it, the finger below in the hole's zone", Top, 1, true},
        {"above it, the finger above the hole's zone too", Top, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        GamePlay* g = start(1, 4);
        skipIntro();
        const engine::Vec2 t = g->targetPositions[0];
        const engine::Rect area = drag::dropArea(t);
        ASSERT_EQ(area.minX(), t.x - 150);
        ASSERT_EQ(area.maxX(), t.x);
        ASSERT_EQ(area.minY(), t.y - 30);
        ASSERT_EQ(area.maxY(), t.y + 150);

        engine::Sprite* o = g->dragObjects[0];
        const int spokenBefore = effectCount("dimond.mp3");
        const int cuesBefore = effectCount("TryAgain.mp3");
        const engine::Vec2 mid = centreOf(area);
        pickAndCarry(*g, 0, mid);
        const engine::Rect held = o->worldBoundingBox();
        engine::Vec2 p = o->position();
        switch (c.edge) {
        case Left: p.x += area.minX() - held.maxX() - c.beyond; break;
        case Right: p.x += area.maxX() - held.minX() + c.beyond; break;
        case Bottom: p.y += area.minY() - held.maxY() - c.beyond; break;
        case Top: p.y += area.maxY() - held.minY() + c.beyond; break;
        }
        move({p.x, p.y - drag::kHeldAboveFinger});
        const engine::Rect box = o->worldBoundingBox();
        switch (c.edge) {
        case Left: ASSERT_EQ(box.maxX(), area.minX() - c.beyond); break;
        case Right: ASSERT_EQ(box.minX(), area.maxX() + c.beyond); break;
        case Bottom: ASSERT_EQ(box.maxY(), area.minY() - c.beyond); break;
        case Top: ASSERT_EQ(box.minY(), area.maxY() + c.beyond); break;
        }
        const engine::Vec2 offset = centreOf(box) - engine::Vec2{g->winSize.width / 2, g->winSize.height / 2};
        const bool inZone = zones::forSubLevel(1, 4).zoneOf(1)->contains(offset);
        EXPECT_EQ(inZone, c.edge == Right || c.edge == Bottom);
        up({p.x, p.y - drag::kHeldAboveFinger});
        EXPECT_EQ(o->position() == t, c.correct);
        EXPECT_EQ(effectCount("dimond.mp3") - spokenBefore, c.correct ? 1 : 0);
        EXPECT_EQ(effectCount("TryAgain.mp3") - cuesBefore, c.correct ? 0 : 1);
    }
}

TEST_F(DroppingTest, ACorrectDropLandsSparklesSpeaksAndCountsWhenItsSnapEnds) {
    GamePlay* g = start(1, 4);
    skipIntro();
    engine::Sprite* o = g->dragObjects[0];
    const engine::Vec2 t = g->targetPositions[0];
    dropAt(*g, 0, {t.x - 100, t.y + 20});  // inside the area, off the target point

    EXPECT_EQ(o->position(), t);
    const engine::ParticleSystem* sparkle = nullptr;
    for (engine::Node* n : g->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(n)) sparkle = p;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->file(), "eventComplete.plist");
    EXPECT_EQ(sparkle->localZOrder(), 110);
    EXPECT_EQ(sparkle->position(), t);
    EXPECT_EQ(effectCount("dimond.mp3"), 1);
    EXPECT_EQ(o->tag(), 1);

    // Main level 1's snap: 0.3 s up to 1.5, 0.3 s down to 0, 0.1 s wait, then off screen and counted.
    frames(18);
    EXPECT_FLOAT_EQ(o->scale(), 1.5f);
    frames(23);
    EXPECT_EQ(g->placedCount, 0);
    EXPECT_EQ(o->position(), t);
    frames(1);
    EXPECT_EQ(g->placedCount, 1);
    EXPECT_FLOAT_EQ(o->scale(), 0.0f);
    EXPECT_EQ(o->position(), (engine::Vec2{5000000.0f, 5e10f}));
    EXPECT_EQ(o->tag(), 1);

    // Gone for good: a touch where it stood picks nothing.
    down(t);
    EXPECT_EQ(g->pickedIndex, -1);
}

TEST_F(DroppingTest, AWrongDropReturnsHomeIn02SecondsWithTheLevelsScale) {
    struct Case {
        int ml, sl;
        float scale;  // drop::kRestingScale: the object's own slotScales entry
    };
    const Case cases[] = {{1, 4, 1.0f}, {2, 3, 1.1f}, {3, 2, 1.0f}, {2, 2, -1}, {3, 1, -1}, {4, 2, -1}, {6, 1, -1},
                          {7, 2, -1},   {5, 1, 1.0f}, {7, 1, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ml << "." << c.sl);
        GamePlay* g = startReadyToPick(c.ml, c.sl);
        const int i = highestPickable(*g);
        ASSERT_GE(i, 0);
        engine::Sprite* o = g->dragObjects[i];
        const int t = o->tag();
        const engine::Vec2 home = g->startPositions[i];
        const int effectsBefore = static_cast<int>(audio().effects().size());

        // Beside the shadow, or at the centre of another target's zone.
        engine::Vec2 spot;
        if (!g->shadowSprites.empty()) {
            const engine::Vec2 s = g->shadowSprites[i]->position();
            spot = {s.x > 800 ? s.x - 400 : s.x + 400, s.y};
        } else {
            for (const zones::Zone& z : zones::forSubLevel(c.ml, c.sl).zones)
                if (z.target != t) spot = z.centre() + engine::Vec2{g->winSize.width / 2, g->winSize.height / 2};
        }
        dropAt(*g, i, spot);
        const float expected = c.scale < 0 ? g->slotScales[t - 1][std::stoi(o->name())] : c.scale;
        EXPECT_FLOAT_EQ(o->scale(), expected);
        EXPECT_EQ(o->tag(), t);
        // The pick, then the try-again cue.
        ASSERT_EQ(static_cast<int>(audio().effects().size()), effectsBefore + 2);
        EXPECT_EQ(audio().effects().back().file, "TryAgain.mp3");

        frames(11);
        EXPECT_NE(o->position(), home);
        EXPECT_EQ(o->localZOrder(), 100);
        frames(1);
        EXPECT_EQ(o->position(), home);
        EXPECT_EQ(o->localZOrder(), 1);
        EXPECT_EQ(o->numberOfRunningActions(), 0);
        EXPECT_EQ(g->placedCount, 0);
    }
}

TEST_F(DroppingTest, MainLevel1RevealsTheHiddenPartnerOfTheSameTagOnly) {
    struct Case {
        int sl;
        std::vector<std::pair<int, std::set<int>>> steps;  // object placed -> hidden objects shown so far
    };
    const Case cases[] = {
        {1, {{0, {4}}, {4, {4}}, {11, {4, 15}}, {3, {4, 15, 7}}}},  // p + 4; 4 + 4 = 8 has the other tag
        {2, {{0, {3}}, {2, {3}}, {6, {3, 9}}, {3, {3, 9}}}},        // p + 3; 2 + 3 = 5 is the next set
        {3, {{11, {14}}, {14, {14}}, {12, {14}}}},                  // 14 + 3 does not exist; 12 + 3 likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "1." << c.sl);
        director().reset();
        GamePlay* g = start(1, c.sl);
        skipIntro();
        std::set<int> hidden;
        for (int i = 0; i < static_cast<int>(g->dragObjects.size()); ++i)
            if (g->dragObjects[i]->scale() == 0) hidden.insert(i);
        ASSERT_EQ(hidden.size(), c.sl == 1 ? 8u : 6u);

        std::set<int> gone;
        for (const auto& [placed, shown] : c.steps) {
            SCOPED_TRACE(testing::Message() << "placing " << placed);
            gone.insert(placed);
            const int before = g->placedCount;
            dropOnTarget(*g, placed);
            seconds(0.2);
            for (int h : hidden) {
                if (gone.count(h)) continue;
                EXPECT_FLOAT_EQ(g->dragObjects[h]->scale(), shown.count(h) ? 1.0f : 0.0f) << "object " << h;
                EXPECT_EQ(g->dragObjects[h]->position(), g->startPositions[h]);
            }
            seconds(0.5);
            EXPECT_EQ(g->placedCount, before + 1);
        }
    }
}

} // namespace
