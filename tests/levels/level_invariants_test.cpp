// The invariants the play scene relies on without checking, for every one of the seventeen sub-levels,
// 0.5 s after set-up: homes and targets for every object, names that index the slot lists the level's drop
// uses, no two objects of a tag on one slot, complete shadow lists, random-reveal ranges, pair and screen
// reveal indices inside dragObjects, the waiting marks, and the tutorial hand heading for object 0's target.
// Then the target zones: one per target around its point, every slot inside its own target's zone, zones of
// different targets apart, and in the random-reveal sub-levels no more waiting objects than the stop value, so
// that every hidden object can still appear.
#include "level_fixture.h"

#include "play/drop_variants.h"
#include "play/target_zones.h"

#include <cctype>
#include <set>

namespace {

enum Lists { kPoints = 1, kZOrders = 2, kScales = 4, kRotations = 8 };

struct InvariantCase {
    int ml, sl;
    int lists;            // the slot lists the level's placement, reveal and return read at [tag - 1][name]
    int randomUpper = 0;  // upper bound of the random reveal's index range; 0: no random reveal
    int pairOffset = 0;   // pair reveals: object k with object k + offset, k = 1 .. pairLast
    int pairLast = 0;
    int screenSwapObjects = 0;  // the screen swap names dragObjects and shadowSprites 0 .. this - 1
    int freeSlots = 0;          // first-free-slot placement scans this many points per tag
};

const InvariantCase kCases[] = {
    {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {1, 5, 0},
    {2, 1, kPoints | kZOrders},
    {2, 2, kPoints | kZOrders | kScales},
    {2, 3, kPoints, 23},
    {3, 1, kPoints | kZOrders | kScales, 19},
    {3, 2, 0, 0, 0, 0, 18},
    {4, 1, kPoints | kScales, 11},
    {4, 2, kScales, 13},
    {5, 1, kPoints, 0, 8, 7},
    {6, 1, kPoints | kScales | kRotations, 11},
    {7, 1, kPoints, 0, 0, 0, 0, 5},
    {7, 2, kPoints | kScales, 7},
    {8, 1, kPoints, 0, 5, 4},
};

void PrintTo(const InvariantCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL" << c.sl; }

class LevelInvariantsTest : public LevelFixture, public ::testing::WithParamInterface<InvariantCase> {};

bool isDecimal(const std::string& s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

TEST_P(LevelInvariantsTest, HoldAfterSetUp) {
    const InvariantCase& c = GetParam();
    GamePlay& g = start(c.ml, c.sl);
    frames(30);

    ASSERT_FALSE(g.dragObjects.empty());
    ASSERT_FALSE(g.targetPositions.empty());
    ASSERT_EQ(g.startPositions.size(), g.dragObjects.size());
    EXPECT_EQ(g.pickedIndex, -1);
    EXPECT_EQ(g.placedCount, 0);

    const bool shadowLevel = (c.ml == 3 || c.ml == 4) && c.sl == 2;
    std::set<std::pair<int, int>> slotsTaken;
    for (int i = 0; i < count(); ++i) {
        engine::Sprite* o = object(i);
        const std::string what = "object " + std::to_string(i);
        const int t = o->tag();
        ASSERT_GE(t, 1) << what;
        ASSERT_LE(t, 5) << what;
        EXPECT_GE(g.targetPositions.size(), static_cast<std::size_t>(t)) << what;
        // Every object stands on its home once the entrance is over.
        EXPECT_NEAR(o->position().x, g.startPositions[static_cast<std::size_t>(i)].x, 0.01f) << what;
        EXPECT_NEAR(o->position().y, g.startPositions[static_cast<std::size_t>(i)].y, 0.01f) << what;
        if (c.ml == 1) continue;

        ASSERT_TRUE(isDecimal(o->name())) << what << " is named \"" << o->name() << "\"";
        const auto n = static_cast<std::size_t>(nameOf(o));
        EXPECT_TRUE(slotsTaken.insert({t, nameOf(o)}).second) << what << " shares its slot with another object";
        const auto k = static_cast<std::size_t>(t - 1);
        if (c.lists & kPoints) { EXPECT_GT(g.slotPositions[k].size(), n) << what << ": slotPositions"; }
        if (c.lists & kZOrders) { EXPECT_GT(g.slotZOrders[k].size(), n) << what << ": slotZOrders"; }
        if (c.lists & kScales) { EXPECT_GT(g.slotScales[k].size(), n) << what << ": slotScales"; }
        if ((c.lists & kRotations) && t == 1) { EXPECT_GT(g.slotRotations[0].size(), n) << what << ": slotRotations"; }
        if (c.freeSlots > 0) { EXPECT_GE(g.slotPositions[k].size(), static_cast<std::size_t>(c.freeSlots)) << what; }

        if (shadowLevel) {
            // The shadow stands on the object's slot point.
            ASSERT_EQ(g.shadowSprites.size(), g.dragObjects.size());
            ASSERT_GT(g.slotPositions[k].size(), n) << what;
            const engine::Vec2 s = g.shadowSprites[static_cast<std::size_t>(i)]->position();
            EXPECT_NEAR(s.x, g.slotPositions[k][n].x, 0.01f) << what;
            EXPECT_NEAR(s.y, g.slotPositions[k][n].y, 0.01f) << what;
        }
        if (c.randomUpper > 0) {
            // The random reveal tells waiting objects by their opacity.
            if (o->scale() == 0) {
                EXPECT_NE(o->opacity(), 255) << what << " waits but reads as shown";
            } else {
                EXPECT_EQ(o->opacity(), 255) << what << " is shown but reads as waiting";
            }
        }
    }

    if (shadowLevel) {
        ASSERT_EQ(g.shadowSprites.size(), g.dragObjects.size());
        ASSERT_FALSE(g.slotPositions[0].empty());
    } else {
        EXPECT_TRUE(g.shadowSprites.empty());
    }
    if (c.randomUpper > 0) { EXPECT_GT(count(), c.randomUpper); }
    if (c.screenSwapObjects > 0) {
        EXPECT_EQ(count(), c.screenSwapObjects);
        EXPECT_EQ(g.shadowSprites.size(), static_cast<std::size_t>(c.screenSwapObjects));
    }
    if (c.pairOffset > 0) {
        ASSERT_GT(count(), c.pairLast + c.pairOffset);
        for (int k = 1; k <= c.pairLast; ++k) {
            // Both wait, and they wait at different places.
            EXPECT_EQ(object(k)->scale(), 0.0f) << "pair object " << k;
            EXPECT_EQ(object(k + c.pairOffset)->scale(), 0.0f) << "pair object " << k + c.pairOffset;
            EXPECT_FALSE(g.startPositions[static_cast<std::size_t>(k)] ==
                         g.startPositions[static_cast<std::size_t>(k + c.pairOffset)])
                << "pair " << k;
        }
    }

    // The tutorial hand's destination is object 0's own target (its shadow in the shadow sub-levels).
    if (shadowLevel) {
        EXPECT_EQ(g.shadowSprites[0]->position(), g.slotPositions[0].at(0));
    } else {
        const std::size_t handTarget = (c.ml == 2 && c.sl == 1) ? 1 : 0;
        EXPECT_EQ(static_cast<std::size_t>(object(0)->tag() - 1), handTarget);
    }
}

TEST_P(LevelInvariantsTest, ZonesAndRevealsHoldAfterSetUp) {
    const InvariantCase& c = GetParam();
    GamePlay& g = start(c.ml, c.sl);
    frames(30);
    const zones::SubLevelZones& z = zones::forSubLevel(c.ml, c.sl);
    const bool shadowLevel = (c.ml == 3 || c.ml == 4) && c.sl == 2;
    EXPECT_EQ(z.shadows, shadowLevel);

    if (shadowLevel) {
        EXPECT_TRUE(z.zones.empty());
    } else {
        // One zone per target, holding the target point and every slot point of the target.
        ASSERT_EQ(z.zones.size(), g.targetPositions.size());
        for (std::size_t k = 0; k < z.zones.size(); ++k) {
            const zones::Zone& zone = z.zones[k];
            const int t = static_cast<int>(k) + 1;
            ASSERT_EQ(zone.target, t);
            const Off target = offsetOf(g.targetPositions[k]);
            EXPECT_TRUE(zone.contains({target.dx, target.dy})) << "target " << t << " lies outside its zone";
            EXPECT_TRUE(zone.contains(zone.centre())) << "target " << t;
            for (std::size_t n = 0; n < g.slotPositions[k].size(); ++n) {
                const Off slot = offsetOf(g.slotPositions[k][n]);
                EXPECT_TRUE(zone.contains({slot.dx, slot.dy}))
                    << "slot " << n << " of target " << t << " at (" << slot.dx << ", " << slot.dy << ")";
            }
        }

        // Zones of different targets share no point: a grid of 4 units over the whole field, and every
        // outline point of each zone (edges count as inside, so touching zones are caught too).
        auto owners = [&](engine::Vec2 p) {
            int n = 0;
            for (const zones::Zone& zone : z.zones) n += zone.contains(p) ? 1 : 0;
            return n;
        };
        int overlaps = 0;
        for (float x = -1084; x <= 1084 && overlaps < 5; x += 4)
            for (float y = -610; y <= 610 && overlaps < 5; y += 4)
                if (owners({x, y}) > 1) {
                    ADD_FAILURE() << "zones overlap at (" << x << ", " << y << ")";
                    ++overlaps;
                }
        for (const zones::Zone& zone : z.zones)
            for (const zones::Shape& shape : zone.shapes)
                for (engine::Vec2 p : shape.outline(256))
                    for (const zones::Zone& other : z.zones)
                        if (other.target != zone.target && other.contains(p))
                            ADD_FAILURE() << "the zone of target " << zone.target << " touches that of target "
                                          << other.target << " at (" << p.x << ", " << p.y << ")";
    }

    // A random reveal draws only while fewer than `stop` placements are counted: more objects waiting than
    // that would leave some hidden for good.
    const drop::AfterEffect& after = levels::findSubLevel({c.ml, c.sl})->after;
    if (after.reveal.kind == drop::Reveal::Random) {
        int waiting = 0;
        for (int i = 0; i < count(); ++i) waiting += object(i)->tag() != -1 && object(i)->opacity() != 255 ? 1 : 0;
        EXPECT_LE(waiting, after.reveal.stop) << "objects waiting to be revealed";
        EXPECT_GT(waiting, 0);
    }
}

std::string caseName(const ::testing::TestParamInfo<InvariantCase>& info) {
    return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl);
}

INSTANTIATE_TEST_SUITE_P(AllSubLevels, LevelInvariantsTest, ::testing::ValuesIn(kCases), caseName);

} // namespace

namespace {

class OutOfRangeSubLevelTest : public LevelFixture {};

// A sub-level outside a main level's range builds no content: the play scene still sets up (background,
// intro, panel) and reaches the end of its intro with empty lists and no hand.
TEST_F(OutOfRangeSubLevelTest, BuildsNothingAndStillRuns) {
    for (int ml = 1; ml <= 8; ++ml) {
        for (int sl : {0, levels::subLevelCount(ml) + 1}) {
            SCOPED_TRACE("ML" + std::to_string(ml) + " SL" + std::to_string(sl));
            GamePlay& g = start(ml, sl);
            frames(kPastIntroFrames);  // past the end of the intro
            EXPECT_TRUE(g.dragObjects.empty());
            EXPECT_TRUE(g.startPositions.empty());
            EXPECT_TRUE(g.targetPositions.empty());
            EXPECT_TRUE(g.shadowSprites.empty());
            for (const auto& slots : g.slotPositions) EXPECT_TRUE(slots.empty());
            EXPECT_TRUE(g.indications.empty());
            director().reset();
        }
    }
}

} // namespace
