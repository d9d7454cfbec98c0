// Main levels 2 to 8 played through real touches on the running play scene: every sub-level can be
// finished, each placed object comes to rest where its level puts it, and the reveals, screens, pairs,
// shadows, rotations and first free slots behave as each level lays them out.
#include "level_fixture.h"

#include "engine/scene.h"

#include <map>
#include <set>

namespace {

using engine::Vec2;

// The tolerance applies to each axis on its own and the limit is included, so points 0.01 apart in
// both x and y still count as near.
bool near(Vec2 a, Vec2 b, float tolerance = 0.01f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Smallest angle between two rotations, ignoring whole turns: 359.9 against 0.1 differs by 359.8,
// which becomes 0.2, and 720 against 0 gives 0.
float turnsApart(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class LevelPlayTest : public LevelFixture {
protected:
    // The object placed most recently rests on the first slot point of its tag that no object stands on
    // (main level 7, sub-level 1): computed before the drop.
    Vec2 firstFreeSlot(int i) {
        // Tags count from 1, so tag 1 reads slot list 0. A placed object's tag is -1, which would
        // turn into a huge index here, so call this while the object is still waiting.
        const auto& points = scene().slotPositions[static_cast<std::size_t>(object(i)->tag() - 1)];
        // At most five points are searched, and fewer if the tag's list is shorter.
        for (std::size_t k = 0; k < 5 && k < points.size(); ++k) {
            bool taken = false;
            // The comparison is exact, so an object still moving towards a slot does not take it.
            // An object must rest on exactly the stored point to count.
            for (engine::Sprite* o : scene().dragObjects) taken = taken || o->position() == points[k];
            if (!taken) return points[k];
        }
        // With every searched point taken, the object falls back to the slot numbered by its own
        // name; at() throws if the list has no such entry.
        return points.at(static_cast<std::size_t>(nameOf(object(i))));
    }
};

// --- Every sub-level from start to end -----------------------------------------------------------------

enum class Rest { Slot, Shadow, FirstFreeSlot };
// Marker for rows whose resting z-order is read from slotZOrders. It must stay different from the
// real z-orders written in the table, which are 0 and 1.
constexpr int kSlotZ = -100;

struct PlayCase {
    int ml, sl;
    Rest rest;
    float restScale;
    int restZ;  // kSlotZ: the slot's z-order
};

// The row {2, 2, Slot, 0.9, kSlotZ} reads: in sub-level 2.2 an object rests on its own slot point
// at scale 0.9, with the z-order stored for that slot.
const PlayCase kPlayCases[] = {
    {2, 1, Rest::Slot, 1.0f, kSlotZ},        {2, 2, Rest::Slot, 0.9f, kSlotZ}, {2, 3, Rest::Slot, 1.0f, 0},
    {3, 1, Rest::Slot, 0.9f, kSlotZ},        {3, 2, Rest::Shadow, 1.0f, 0},    {4, 1, Rest::Slot, 1.0f, 0},
    {4, 2, Rest::Shadow, 1.0f, 0},           {5, 1, Rest::Slot, 1.0f, 0},      {6, 1, Rest::Slot, 1.0f, 0},
    {7, 1, Rest::FirstFreeSlot, 0.9f, 0},    {7, 2, Rest::Slot, 1.0f, 1},      {8, 1, Rest::Slot, 1.0f, 0},
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to show the parameter in
// its messages, so it has to stay in the same namespace as PlayCase.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL" << c.sl; }

class PlayThroughTest : public LevelPlayTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayThroughTest, WrongDropReturnsThenEveryObjectIsPlacedAndTheSubLevelCompletes) {
    const PlayCase& c = GetParam();
    GamePlay& g = start(c.ml, c.sl);
    skipIntro();

    // A wrong drop: the object goes home with its scale and rotation, nothing is counted.
    const int first = firstPickable();
    // The result is -1 when nothing can be picked, so this must stop the test before the value is
    // used as an index.
    ASSERT_GE(first, 0);
    engine::Sprite* o = object(first);
    // Home scale and rotation are read from the object itself before the drag, because they differ
    // between levels; road vehicles, for example, wait at 25 degrees.
    const float homeScale = o->scale();
    const float homeRotation = o->rotation();
    carry(first, wrongPoint(first));
    frames(20);
    EXPECT_TRUE(near(o->position(), g.startPositions[static_cast<std::size_t>(first)]));
    EXPECT_NEAR(o->scale(), homeScale, 1e-4f);
    EXPECT_NEAR(o->rotation(), homeRotation, 1e-4f);
    EXPECT_EQ(o->localZOrder(), 1);
    // Tag -1 marks a placed object, so any other tag means that it is still waiting.
    EXPECT_NE(o->tag(), -1);
    EXPECT_EQ(g.placedCount, 0);

    // Then every object in turn, lowest pickable index first.
    for (int placed = 0; placed < count(); ++placed) {
        const int i = nextPickable();
        ASSERT_GE(i, 0) << "nothing to pick after " << placed << " placements";
        o = object(i);
        // Tag, name and rotation are read before the drop. Placement overwrites the tag with -1,
        // and the old value is needed again below to look up the slot's z-order.
        const int t = o->tag();
        const auto n = static_cast<std::size_t>(nameOf(o));
        const float rotation = o->rotation();
        // The expected resting point is worked out before the drop, since both the tag lookup and
        // the search for a free slot depend on the state at that moment.
        Vec2 rest{};
        switch (c.rest) {
        case Rest::Slot: rest = g.slotPositions[static_cast<std::size_t>(t - 1)].at(n); break;
        // Shadows are indexed by object, unlike slots, which are indexed by tag and then by name.
        case Rest::Shadow: rest = g.shadowSprites[static_cast<std::size_t>(i)]->position(); break;
        case Rest::FirstFreeSlot: rest = firstFreeSlot(i); break;
        }
        ASSERT_TRUE(placeUntilCounted(i)) << "object " << i << " was not counted";
        const std::string what = "object " + std::to_string(i);
        EXPECT_EQ(o->tag(), -1) << what;
        EXPECT_TRUE(near(o->position(), rest)) << what;
        EXPECT_NEAR(o->scale(), c.restScale, 1e-4f) << what;
        const int z = c.restZ == kSlotZ ? g.slotZOrders[static_cast<std::size_t>(t - 1)].at(n) : c.restZ;
        EXPECT_EQ(o->localZOrder(), z) << what;
        // Compared modulo full turns, so an object that ends 360 degrees further round still
        // counts as unturned.
        EXPECT_LT(turnsApart(o->rotation(), rotation), 1e-3f) << what;
        // Half a second at 60 frames a second, so that what the placement set going can run on
        // before the next pick.
        frames(30);
    }

    EXPECT_EQ(g.placedCount, count());
    // The counter moves on by one even after a main level's last sub-level: finishing 8.1 leaves
    // SubLevel at 2.
    EXPECT_EQ(SubLevel, c.sl + 1);
    EXPECT_EQ(firstPickable(), -1);
    // 210 frames are 3.5 s. With the 30 frames run after the last placement, the panel has 4 s to
    // appear.
    frames(3 * 60 + 30);
    EXPECT_TRUE(g.levelCompleteLayer->isVisible());
}

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores;
// 2.1 becomes ML2_SL1.
std::string playName(const ::testing::TestParamInfo<PlayCase>& info) {
    return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl);
}

INSTANTIATE_TEST_SUITE_P(AllSubLevels, PlayThroughTest, ::testing::ValuesIn(kPlayCases), playName);

// --- Main level 2: the fixed reveal maps of sub-levels 1 and 2 -------------------------------------------

struct RevealMapCase {
    int sl;
    // An object that is missing as a key must reveal nothing when it is placed.
    std::map<int, int> reveals;  // placed object -> object shown
};

void PrintTo(const RevealMapCase& c, std::ostream* os) { *os << "ML2 SL" << c.sl; }

class FixedRevealTest : public LevelPlayTest, public ::testing::WithParamInterface<RevealMapCase> {};

// Each step compares the waiting objects shown before and after one placement; the difference is
// what that placement revealed.
TEST_P(FixedRevealTest, EachPlacementShowsItsPartnerOnly) {
    const RevealMapCase& c = GetParam();
    GamePlay& g = start(2, c.sl);
    skipIntro();
    std::set<int> revealed;
    for (int placed = 0; placed < count(); ++placed) {
        // A revealed object can be picked in its turn and reveal another. In sub-level 1, placing
        // 0 shows 1, and placing 1 then shows 4.
        const int p = firstPickable();
        ASSERT_GE(p, 0);
        const std::vector<int> before = shownUnplaced();
        place(p);
        std::vector<int> appeared;
        for (int i : shownUnplaced())
            if (std::find(before.begin(), before.end(), i) == before.end()) appeared.push_back(i);
        const auto rule = c.reveals.find(p);
        if (rule == c.reveals.end()) {
            // The message is built only when the expectation fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(appeared.empty()) << "placing " << p << " showed object " << appeared.front();
            continue;
        }
        // Comparing whole lists catches a missing partner as well as a second object that appears
        // along with it.
        ASSERT_EQ(appeared, std::vector<int>{rule->second}) << "placing " << p;
        engine::Sprite* shown = object(rule->second);
        revealed.insert(rule->second);
        // The revealed object waits at its own home and grows to its own resting scale.
        EXPECT_TRUE(near(shown->position(), g.startPositions[static_cast<std::size_t>(rule->second)]));
        // The revealed object is still waiting, so its tag is valid for the lookup in slotScales.
        const float scale = c.sl == 1 ? 1.0f
                                      : g.slotScales[static_cast<std::size_t>(shown->tag() - 1)].at(
                                            static_cast<std::size_t>(nameOf(shown)));
        EXPECT_NEAR(shown->scale(), scale, 1e-4f) << "object " << rule->second;
    }
    // Every entry of the map must have come into play; a key that was never placed would otherwise
    // go unnoticed.
    EXPECT_EQ(revealed.size(), c.reveals.size());
    EXPECT_EQ(SubLevel, c.sl + 1);
}

INSTANTIATE_TEST_SUITE_P(MainLevel2, FixedRevealTest,
                         ::testing::Values(RevealMapCase{1, {{0, 1}, {1, 4}, {2, 3}}},
                                           RevealMapCase{2, {{0, 2}, {4, 3}, {6, 7}, {10, 9}, {12, 11}}}),
                         [](const auto& info) { return "SL" + std::to_string(info.param.sl); });

TEST_F(LevelPlayTest, SlideObject3Waits30UnitsLeftOfItsPartnerAndGrowsTo1) {
    GamePlay& g = start(2, 2);
    skipIntro();
    const Off home = offsetOf(object(3)->position());
    const Off partner = offsetOf(object(4)->position());
    // Offsets are measured from the window centre. With object 3 at -230 and a gap of 30, its
    // partner stands at -200 on the same height.
    EXPECT_NEAR(home.dx, -230, 0.01f);
    EXPECT_NEAR(home.dy, -480, 0.01f);
    EXPECT_NEAR(partner.dx - home.dx, 30, 0.01f);
    EXPECT_NEAR(partner.dy, home.dy, 0.01f);
    // A waiting object is hidden by scale 0 while it already stands at its home, so the reveal
    // changes its size and not its position.
    EXPECT_EQ(object(3)->scale(), 0.0f);
    place(4);
    EXPECT_NEAR(object(3)->scale(), 1.0f, 1e-4f);
    EXPECT_TRUE(near(object(3)->position(), at({-230, -480})));
    EXPECT_EQ(g.placedCount, 1);
}

// --- Random reveals keep the panel's places filled ------------------------------------------------------

struct PanelCase {
    int ml, sl;
    // Offsets from the window centre, turned into window points with at() before they are
    // compared.
    std::vector<Off> places;
    float revealedScale;  // 0: the revealed object's own slotScales entry
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL" << c.sl; }

class PanelRefillTest : public LevelPlayTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelRefillTest, EachPlacementRefillsTheFreedPlaceUntilNoObjectWaits) {
    const PanelCase& c = GetParam();
    GamePlay& g = start(c.ml, c.sl);
    skipIntro();
    // Returns the number of the panel place at this point, or -1 if the point is on none of them.
    auto placeIndex = [&](Vec2 p) {
        for (std::size_t k = 0; k < c.places.size(); ++k)
            if (near(p, at(c.places[k]))) return static_cast<int>(k);
        return -1;
    };
    auto expectPlacesFilled = [&](int remaining, const std::string& when) {
        std::set<int> filled;
        for (int i : shownUnplaced()) {
            const int k = placeIndex(object(i)->position());
            EXPECT_GE(k, 0) << when << ": object " << i << " is not on a panel place";
            EXPECT_TRUE(filled.insert(k).second) << when << ": two objects on place " << k;
        }
        // With four places, six remaining objects must fill all four, while three remaining
        // objects fill three and leave one empty.
        EXPECT_EQ(filled.size(), std::min<std::size_t>(c.places.size(), static_cast<std::size_t>(remaining)))
            << when;
    };
    expectPlacesFilled(count(), "at the start");

    std::set<int> revealed;
    for (int placed = 1; placed <= count(); ++placed) {
        const int p = firstPickable();
        ASSERT_GE(p, 0);
        // Read before the placement, because afterwards the object stands on its slot and the
        // freed place can no longer be taken from it.
        const Vec2 freed = object(p)->position();
        const std::vector<int> before = shownUnplaced();
        place(p);
        for (int i : shownUnplaced()) {
            // Objects that were already showing are skipped, which leaves those this placement
            // revealed.
            if (std::find(before.begin(), before.end(), i) != before.end()) continue;
            engine::Sprite* shown = object(i);
            // An insert that fails means that the same object was revealed twice.
            EXPECT_TRUE(revealed.insert(i).second);
            EXPECT_TRUE(near(shown->position(), freed)) << "object " << i << " did not take the freed place";
            // The stored home has to move to the freed place as well. A wrong drop sends an object
            // back to startPositions, so an old entry there would return it to a different spot.
            EXPECT_TRUE(near(g.startPositions[static_cast<std::size_t>(i)], freed)) << "object " << i;
            EXPECT_EQ(shown->opacity(), 255) << "object " << i;
            const float scale = c.revealedScale > 0 ? c.revealedScale
                                                    : g.slotScales[static_cast<std::size_t>(shown->tag() - 1)].at(
                                                          static_cast<std::size_t>(nameOf(shown)));
            EXPECT_NEAR(shown->scale(), scale, 1e-4f) << "object " << i;
        }
        expectPlacesFilled(count() - placed, "after " + std::to_string(placed) + " placements");
    }
    // Objects shown from the start fill the places once, and all others must be revealed exactly
    // once, so the two numbers add up to the object count.
    EXPECT_EQ(static_cast<int>(revealed.size()) + static_cast<int>(c.places.size()), count());
    EXPECT_EQ(SubLevel, c.sl + 1);
}

// The places lie on a line that falls at about 25 degrees, the angle of the road vehicles: from
// the first to the last, y drops 583 over 1250 in x, and atan(583 / 1250) is 25 degrees.
const Off kVehiclePlaces[] = {{-620, 313}, {-260, 145}, {180, -60}, {630, -270}};

INSTANTIATE_TEST_SUITE_P(
    RandomRevealSubLevels, PanelRefillTest,
    ::testing::Values(PanelCase{2, 3, {{-360, 400}, {-120, 400}, {120, 400}, {360, 400}}, 1.1f},
                      PanelCase{3, 1, {{-400, 400}, {-200, 400}, {0, 400}, {200, 400}, {400, 400}}, 0},
                      PanelCase{4, 1, {{-750, 310}, {-750, 70}, {-750, -170}, {-750, -410}}, 0},
                      PanelCase{4, 2, {{-750, 310}, {-750, 70}, {-750, -170}, {-750, -410}}, 0},
                      PanelCase{6, 1, {std::begin(kVehiclePlaces), std::end(kVehiclePlaces)}, 0},
                      PanelCase{7, 2, {{-750, 300}, {-750, 0}, {-750, -300}}, 0}),
    [](const auto& info) { return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl); });

// --- Main level 3 ------------------------------------------------------------------------------------------

TEST_F(LevelPlayTest, BasketsAndLabelsDrawAboveRestingFruitsAndVegetables) {
    GamePlay& g = start(3, 1);
    skipIntro();
    for (int k = 0; k < 6; ++k) place(firstPickable());
    // The order of the children stands for the drawing order: a node with a lower index is drawn
    // earlier and so lies beneath.
    const auto& drawn = g.children();
    auto drawIndex = [&](const engine::Node* n) {
        // A node that is not in the list yields the list's size, which is above every cover and
        // makes the comparison below fail.
        return std::find(drawn.begin(), drawn.end(), n) - drawn.begin();
    };
    std::vector<const engine::Node*> covers;
    for (engine::Node* child : drawn) {
        auto* s = dynamic_cast<engine::Sprite*>(child);
        if (s && (s->picture() == "Basket.png" || s->picture() == "Fruits_steeker.png" ||
                  s->picture() == "vegetable_steeker.png"))
            covers.push_back(s);
    }
    // Without this check a renamed picture would leave the list short or empty, and the loop over
    // the covers would pass without testing them.
    ASSERT_EQ(covers.size(), 4u);
    int placed = 0;
    for (int i = 0; i < count(); ++i) {
        if (object(i)->tag() != -1) continue;
        ++placed;
        EXPECT_LE(object(i)->localZOrder(), 3);
        for (const engine::Node* cover : covers)
            EXPECT_LT(drawIndex(object(i)), drawIndex(cover)) << "object " << i << " drawn above a basket";
    }
    EXPECT_EQ(placed, 6);
}

TEST_F(LevelPlayTest, ShadowScreensSwapOnTheNinthPlacementAndTheEighteenthCompletes) {
    GamePlay& g = start(3, 2);
    skipIntro();
    // The two lists split objects 0 to 17 into nine per screen, and each object's shadow has the
    // same index as the object.
    const std::vector<int> firstScreen = {0, 1, 2, 3, 4, 9, 10, 11, 12};
    const std::vector<int> secondScreen = {5, 6, 7, 8, 13, 14, 15, 16, 17};
    auto expectScreen = [&](const std::vector<int>& indices, float scale, const std::string& when) {
        for (int i : indices) {
            EXPECT_NEAR(object(i)->scale(), scale, 1e-4f) << when << ": object " << i;
            EXPECT_NEAR(g.shadowSprites[static_cast<std::size_t>(i)]->scale(), scale, 1e-4f) << when << ": shadow " << i;
        }
    };
    for (int k = 0; k < 8; ++k) place(firstPickable());
    expectScreen(secondScreen, 0.0f, "after 8 placements");
    ASSERT_EQ(shownUnplaced().size(), 1u);
    // Stops at the count so that the swap can be timed from it; the frames below are measured from
    // this moment.
    ASSERT_TRUE(placeUntilCounted(firstPickable()));
    EXPECT_EQ(g.placedCount, 9);
    // The first screen shrinks away over 0.2 to 0.4 s, the second grows in over 0.5 to 0.7 s.
    frames(27);
    // 27 frames are 0.45 s, in the gap between the end of the shrinking at 0.4 s and the start of
    // the growth at 0.5 s, so both screens must be at scale 0.
    expectScreen(firstScreen, 0.0f, "0.45 s after the ninth count");
    expectScreen(secondScreen, 0.0f, "0.45 s after the ninth count");
    // This makes 45 frames or 0.75 s since the count, just past the end of the growth at 0.7 s.
    frames(18);
    expectScreen(firstScreen, 0.0f, "after the swap");
    expectScreen(secondScreen, 1.0f, "after the swap");
    for (int k = 0; k < 8; ++k) place(firstPickable());
    // Seventeen objects are placed here, and the sub-level must not advance before the eighteenth.
    EXPECT_EQ(SubLevel, 2);
    place(firstPickable());
    EXPECT_EQ(g.placedCount, 18);
    EXPECT_EQ(SubLevel, 3);
}

// --- The shadow sub-levels of main levels 3 and 4 ---------------------------------------------------------

struct ShadowCase {
    int ml;
    // Whether a placed object's shadow fades out or stays at full opacity.
    bool shadowFades;
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL2"; }

class ShadowSubLevelTest : public LevelPlayTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowSubLevelTest, HandHeadsForTheFirstShadow) {
    GamePlay& g = start(GetParam().ml, 2);
    // The intro ends at 7.1 s; the hand fades in (0.2 s), waits (0.2 s), moves (1.0 s) and waits 0.3 s there.
    frames(8 * 60 + 39 - static_cast<int>(director().frames()));
    // Frame 519 is 8.65 s, the middle of the hand's wait at the shadow from 8.5 to 8.8 s. Frames
    // that start() has already run are subtracted, so the total does not depend on them.
    const Vec2 shadow = g.shadowSprites[0]->position();
    EXPECT_TRUE(near(g.handSprite->position(), {shadow.x, shadow.y - 80}, 0.5f));
    EXPECT_EQ(g.handSprite->opacity(), 255);
}

TEST_P(ShadowSubLevelTest, MarkersStayHiddenAndOnlyTheShadowAcceptsTheObject) {
    GamePlay& g = start(GetParam().ml, 2);
    skipIntro();
    ASSERT_EQ(g.indications.size(), g.targetPositions.size());

    // Hold object 0 over the corner of its target's drop area farthest from its shadow.
    const int i = 0;
    const Vec2 shadow = g.shadowSprites[0]->position();
    const Vec2 t = g.targetPositions[static_cast<std::size_t>(object(i)->tag() - 1)];
    Vec2 corner = t;
    // The drop area runs from 150 left of the target to the target in x, and from 30 below to 150
    // above in y. With the shadow 100 left and 40 above the target, the corner (0, +150) wins at a
    // distance of about 149.
    for (Vec2 c : {Vec2{t.x - 150, t.y - 30}, Vec2{t.x - 150, t.y + 150}, Vec2{t.x, t.y - 30}, Vec2{t.x, t.y + 150}})
        if (std::hypot(c.x - shadow.x, c.y - shadow.y) > std::hypot(corner.x - shadow.x, corner.y - shadow.y))
            corner = c;
    const engine::Size size = object(i)->contentSize();
    // The corner is too close if it lies within 0.6 of the object's size on both axes: a 200 by
    // 100 object reaches 120 sideways and 60 up or down. Skipping ends the whole test for this
    // case, including the correct drop further down.
    if (std::abs(corner.x - shadow.x) <= size.width * 0.6f && std::abs(corner.y - shadow.y) <= size.height * 0.6f)
        GTEST_SKIP() << "the art is too large to miss the shadow from the drop area";

    director().touchBegan(pickPoint(i));
    frames(1);
    ASSERT_EQ(g.pickedIndex, i);
    for (engine::Sprite* marker : g.indications) EXPECT_FALSE(marker->isVisible());
    // A held object rides kHeldAboveFinger above the touch, so the finger goes that far below the
    // corner to bring the object itself onto it.
    const Vec2 finger{corner.x, corner.y - drag::kHeldAboveFinger};
    director().touchMoved(finger);
    frames(1);
    for (engine::Sprite* marker : g.indications) EXPECT_FALSE(marker->isVisible());
    director().touchEnded(finger);
    frames(30);
    EXPECT_NE(object(i)->tag(), -1) << "a drop on the target point away from the shadow was taken";
    EXPECT_TRUE(near(object(i)->position(), g.startPositions[0]));

    // On its shadow it is placed, and with it (main level 4) the shadow fades after half a second.
    ASSERT_TRUE(placeUntilCounted(i));
    EXPECT_EQ(object(i)->tag(), -1);
    EXPECT_TRUE(near(object(i)->position(), shadow));
    for (engine::Sprite* marker : g.indications) EXPECT_FALSE(marker->isVisible());
    frames(30);
    // Read half a second after the count, when the fade must be over in main level 4 and the
    // shadow still fully opaque in main level 3.
    EXPECT_EQ(g.shadowSprites[0]->opacity(), GetParam().shadowFades ? 0 : 255);
    // Starts at 1 because only the placed object's own shadow may change.
    for (std::size_t k = 1; k < g.shadowSprites.size(); ++k) EXPECT_EQ(g.shadowSprites[k]->opacity(), 255);
}

TEST_F(LevelPlayTest, AnimalShadowStaysUntilHalfASecondAfterTheDropThenFades) {
    GamePlay& g = start(4, 2);
    skipIntro();
    // Uses carry() and counts the frames by hand, because the fade is timed from the drop.
    carry(0, correctPoint(0));
    frames(27);  // 0.45 s after the drop
    EXPECT_EQ(g.shadowSprites[0]->opacity(), 255);
    frames(12);  // 0.65 s: the 0.1 s fade is over
    EXPECT_EQ(g.shadowSprites[0]->opacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(ShadowSubLevels, ShadowSubLevelTest,
                         ::testing::Values(ShadowCase{3, false}, ShadowCase{4, true}),
                         [](const auto& info) { return "ML" + std::to_string(info.param.ml) + "_SL2"; });

// --- Main levels 5 and 8: pairs after every second placement ----------------------------------------------

struct PairCase {
    int ml;
    int offset;  // object k comes with object k + offset
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << "ML" << c.ml; }

class PairRevealTest : public LevelPlayTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRevealTest, EvenCountsShowTheNextPairOddCountsNothing) {
    const PairCase& c = GetParam();
    GamePlay& g = start(c.ml, 1);
    skipIntro();
    for (int placed = 1; placed <= count(); ++placed) {
        const int p = firstPickable();
        ASSERT_GE(p, 0);
        place(p);
        ASSERT_EQ(g.placedCount, placed);
        std::vector<int> expected;
        if (placed % 2 == 1) {
            // With offset 8, the first placement takes object 0 and leaves (1 - 1) / 2 + 8 = 8;
            // after the third, object 9 is left.
            expected = {(placed - 1) / 2 + c.offset};  // the other half of the pair still waiting to be placed
        } else if (placed < count()) {
            // After two placements with offset 8 the next pair is 1 and 9. After the last
            // placement no branch applies and the expected list stays empty.
            expected = {placed / 2, placed / 2 + c.offset};
        }
        // The order matters in this comparison, so the expected pair names the lower index first.
        EXPECT_EQ(shownUnplaced(), expected) << "after " << placed << " placements";
        for (int i : expected) {
            EXPECT_NEAR(object(i)->scale(), 1.0f, 1e-4f) << "object " << i;
            EXPECT_EQ(object(i)->opacity(), 255) << "object " << i;
            EXPECT_TRUE(near(object(i)->position(), g.startPositions[static_cast<std::size_t>(i)])) << "object " << i;
        }
    }
    EXPECT_EQ(SubLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(PairLevels, PairRevealTest, ::testing::Values(PairCase{5, 8}, PairCase{8, 5}),
                         [](const auto& info) { return "ML" + std::to_string(info.param.ml); });

// --- Main level 6: road vehicles keep their 25 degrees --------------------------------------------------

TEST_F(LevelPlayTest, RoadVehiclesKeep25DegreesThroughPlacementAndAWrongDrop) {
    GamePlay& g = start(6, 1);
    skipIntro();
    carry(1, wrongPoint(1));
    frames(20);
    EXPECT_TRUE(near(object(1)->position(), g.startPositions[1]));
    EXPECT_FLOAT_EQ(object(1)->rotation(), 25.0f);
    place(0);
    EXPECT_EQ(object(0)->tag(), -1);
    EXPECT_FLOAT_EQ(object(0)->rotation(), 25.0f);
    place(6);
    // Object 6 is the contrast: it waits and rests without the turn.
    EXPECT_FLOAT_EQ(object(6)->rotation(), 0.0f);
    // Revealed road vehicles are turned too.
    for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(object(i)->rotation(), 25.0f) << "object " << i;
}

// --- Main level 7, sub-level 1: the first free slot ---------------------------------------------------

TEST_F(LevelPlayTest, TrolleySlotsFillInOrderWhateverTheObject) {
    start(7, 1);
    skipIntro();
    // The objects are taken out of index order on purpose: object 4 goes first and must rest on
    // slot 0, which a slot chosen by the object's own index would not give.
    const std::vector<int> order[2] = {{4, 0, 3, 1, 2}, {9, 5, 8, 6, 7}};
    const Off slots[2][5] = {{{-605, -420}, {-750, -380}, {-605, -380}, {-750, -340}, {-605, -340}},
                             {{105, -380}, {140, -380}, {180, -380}, {220, -380}, {260, -380}}};
    for (int set = 0; set < 2; ++set) {
        for (std::size_t k = 0; k < order[set].size(); ++k) {
            const int i = order[set][k];
            // Each object must be counted before the next is dropped, so that it already stands on
            // its slot and the search passes over it.
            ASSERT_TRUE(placeUntilCounted(i)) << "object " << i;
            EXPECT_TRUE(near(object(i)->position(), at(slots[set][k])))
                << "object " << i << " should rest on slot " << k << " of set " << set + 1;
        }
    }
    EXPECT_EQ(SubLevel, 2);
}

TEST_F(LevelPlayTest, TwoQuickDropsInTheTrolleyShareASlot) {
    GamePlay& g = start(7, 1);
    skipIntro();
    carry(5, correctPoint(5));
    carry(6, correctPoint(6));  // object 5 is still jumping and does not stand on its slot yet
    // One second lets both jumps finish before the positions are read.
    frames(60);
    const Vec2 first = g.slotPositions[1][0];
    EXPECT_TRUE(near(object(5)->position(), first));
    EXPECT_TRUE(near(object(6)->position(), first));
    place(7);
    // The two objects share slot 0, so slot 1 is still the first free one for the third object.
    EXPECT_TRUE(near(object(7)->position(), g.slotPositions[1][1]));
    // Sharing a slot does not affect the count: all three placements are included.
    EXPECT_EQ(g.placedCount, 3);
}

} // namespace
