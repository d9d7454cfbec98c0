// The snap animation of every level, played in the real scene: how long it takes to be counted and where the
// object rests afterwards.
#include "play_fixture.h"

#include "play/drop_variants.h"

#include <string>

namespace {

// The table gives the expected end state for each level, and one test plays a real drop for every
// row. Frame counts are at 60 a second: 18, 36 and 42 frames are 0.3, 0.6 and 0.7 s.
class SnapVariantsTest : public PlayFixture {};

enum class Rest { FarAway, Slot, Shadow, FirstFreeSlot };
// A marker, not a z order: it tells the test to look the value up in slotZOrders. No row may use
// -100 as a real z.
constexpr int kSlotZ = -100;

struct SnapCase {
    int ml, sl;
    int frames;  // from the drop to the count
    Rest rest;
    float scale;
    int z;       // kSlotZ: slotZOrders[t-1][n]
    // Whether the tag is already -1 when the drop returns, before the snap ends. In the level 1
    // rows the tag stays, and scale 0 far away keeps the object from being picked.
    bool placedTag;
};

const SnapCase kSnapCases[] = {
    // ML SL frames  rests at              scale  z       tag -1
    {1, 1, 42, Rest::FarAway,       0.0f, 100,    false},
    {1, 5, 42, Rest::FarAway,       0.0f, 100,    false},
    {2, 1, 36, Rest::Slot,          1.0f, kSlotZ, true},
    {2, 2, 18, Rest::Slot,          0.9f, kSlotZ, true},
    {2, 3, 36, Rest::Slot,          1.0f, 0,      true},
    {3, 1, 18, Rest::Slot,          0.9f, kSlotZ, true},
    {3, 2, 36, Rest::Shadow,        1.0f, 0,      true},
    {4, 1, 18, Rest::Slot,          1.0f, 0,      true},
    {4, 2, 36, Rest::Shadow,        1.0f, 0,      true},
    {5, 1, 18, Rest::Slot,          1.0f, 0,      true},
    {6, 1, 18, Rest::Slot,          1.0f, 0,      true},
    {7, 1, 18, Rest::FirstFreeSlot, 0.9f, 0,      true},
    {7, 2, 18, Rest::Slot,          1.0f, 1,      true},
    {8, 1, 18, Rest::Slot,          1.0f, 0,      true},
};

TEST_F(SnapVariantsTest, EachLevelSnapsToItsRestAndCountsWhenTheSnapEnds) {
    for (const SnapCase& c : kSnapCases) {
        SCOPED_TRACE(testing::Message() << c.ml << "." << c.sl);
        GamePlay* g = startReadyToPick(c.ml, c.sl);
        const int i = highestPickable(*g);
        ASSERT_GE(i, 0);
        engine::Sprite* o = g->dragObjects[i];
        // Read before the drop, which sets the tag to -1 in most rows; t - 1 is the index into the
        // slot tables.
        const int t = o->tag();
        const int n = c.ml == 1 ? 0 : std::stoi(o->name());

        engine::Vec2 rest{};
        switch (c.rest) {
        case Rest::FarAway: rest = drop::kFarAway; break;
        case Rest::Slot: rest = g->slotPositions[t - 1][n]; break;
        case Rest::Shadow: rest = g->shadowSprites[i]->position(); break;
        case Rest::FirstFreeSlot: {
            rest = g->slotPositions[t - 1][n];
            // Counting down makes the last assignment the lowest free slot. If none is free, the
            // object's own slot, set above, remains.
            for (int k = 4; k >= 0; --k) {
                bool taken = false;
                for (const engine::Sprite* other : g->dragObjects)
                    taken = taken || other->position() == g->slotPositions[t - 1][k];
                if (!taken) rest = g->slotPositions[t - 1][k];
            }
            break;
        }
        }

        dropOnTarget(*g, i);
        EXPECT_EQ(o->tag(), c.placedTag ? -1 : t);
        // Stopping one frame short pins the exact frame of the count: for 42, it is still 0 after
        // 41 frames and 1 after the next.
        frames(c.frames - 1);
        EXPECT_EQ(g->placedCount, 0);
        frames(1);
        EXPECT_EQ(g->placedCount, 1);
        EXPECT_NEAR(o->position().x, rest.x, 0.01);
        EXPECT_NEAR(o->position().y, rest.y, 0.01);
        EXPECT_FLOAT_EQ(o->scale(), c.scale);
        EXPECT_EQ(o->localZOrder(), c.z == kSlotZ ? g->slotZOrders[t - 1][n] : c.z);
        EXPECT_EQ(o->numberOfRunningActions(), 0);

        // A placed object is never picked again.
        down(boxCentre(o));
        // Another object may lie under this point, so the test rules out only i instead of
        // expecting -1.
        EXPECT_NE(g->pickedIndex, i);
    }
}

TEST_F(SnapVariantsTest, TheFirstFreeSlotIsTheFirstOneNobodyStandsOn) {
    GamePlay g(engine());
    for (int k = 0; k < 5; ++k) g.slotPositions[0].push_back({100.0f * k, 50});
    for (int k = 0; k < 3; ++k) {
        auto* o = g.addChild(engine::Sprite::create(engine().assets(), "x.png"));
        o->setTag(1);
        o->setName(std::to_string(k));
        g.dragObjects.push_back(o);
    }
    g.dragObjects[0]->setPosition({0, 50});
    g.dragObjects[1]->setPosition({200, 50});
    g.dragObjects[2]->setPosition({100, 50.5f});  // near slot 1, not on it
    // Slots 0 and 2 are occupied. Half a unit off does not occupy slot 1, since positions are
    // compared exactly; once object 2 stands on it, slot 3 at x = 300 is next.
    EXPECT_EQ(drop::firstFreeSlot(g, 1, 2), (engine::Vec2{100, 50}));

    g.dragObjects[2]->setPosition({100, 50});
    EXPECT_EQ(drop::firstFreeSlot(g, 1, 2), (engine::Vec2{300, 50}));

    // All five taken: the object's own slot.
    g.slotPositions[0] = {{0, 50}, {200, 50}, {100, 50}, {0, 50}, {200, 50}};
    EXPECT_EQ(drop::firstFreeSlot(g, 1, 2), (engine::Vec2{100, 50}));
    EXPECT_EQ(drop::firstFreeSlot(g, 1, 4), (engine::Vec2{200, 50}));
}

} // namespace
