// What each sub-level of main levels 2 to 8 shows right after set-up and during its first 0.5 s: the objects
// (pictures, tags, names, z-orders, rotations), which are shown, where and at what scale, the opacity marks,
// the shadows, the decoration with its entrance moves, the targets and the lengths of the slot lists.
// One row per sub-level, written from the level descriptions rather than from the builders' tables.
#include "level_fixture.h"

#include "engine/sprite.h"

#include <optional>

namespace {

// Stands in for a fixed z-order in a row's objectZ, so it has to differ from each real value used
// there; the rows below use 0 and 1. The test swaps it for the entry in slotZOrders.
constexpr int kSlotZ = -100;  // objectZ: each object has the z-order of its own slot

// A run of neighbouring entries in dragObjects with one tag. Object names restart at "0" in each
// set while the object index runs on: in the first row below the sets have tags 2, 1, 3 with 5
// objects each, so object 7 has tag 1 and name "2".
struct Set {
    const char* pattern;  // "%d" placeholders: MainLevel, then the picture number
    int tag;
    int count;
    // Within a row, either all sets have a shadow pattern or none has: the test asks the first set
    // only, then turns each set's pattern into a std::string, which must not be built from null.
    const char* shadowPattern = nullptr;
    float rotation = 0;
};

// The index counts through all sets of the row, not within one set. An object without a Shown row
// is expected to be waiting at scale 0.
struct Shown {
    int index;
    Off at;
    float scale;
    double delay;  // grows in over 0.2 s after this delay; negative: shown at once
};

// One decoration sprite. A sprite that stands still has equal from and to; one that slides in must
// have reached to within the first 0.5 s. The vertical scale has no field because the check
// expects 1 for every row.
struct Decor {
    const char* picture;
    Off from;  // right after set-up
    Off to;    // after 0.5 s
    int z;
    float scaleX = 1;
    float rotation = 0;
};

struct LayoutCase {
    int ml, sl;
    std::vector<Set> sets;  // in dragObjects order
    std::vector<Off> targets;
    std::vector<Shown> shown;  // every object with a scale above 0 after 0.5 s
    // Where the two opacities differ (254 and 255), opacity tells a waiting object from a shown
    // one. Equal values mean that opacity carries no such mark in that sub-level.
    int waitingOpacity;        // the objects not shown
    int shownOpacity;
    int objectZ;
    // Entry k is the length expected for tag k + 1. Tags past the end of a row's list are expected
    // to have an empty list, so {} demands that all of them are empty.
    std::vector<std::size_t> slotPoints, slotZOrders, slotScales, slotRotations;  // list lengths by tag
    // These indices are shared with dragObjects: shadow i belongs to object i.
    std::vector<int> shownShadows;  // shadows at scale 1 after 0.5 s, the others at 0
    // Same meaning as Shown::delay, but one value for all shown shadows; -1 expects them at full
    // scale from the start.
    double shadowDelay = -1;
    std::vector<Decor> decor;
};

// Fills the placeholders from left to right. With 3 and 4, "LV_%d_Sub_1_S_2_%d.png" becomes
// "LV_3_Sub_1_S_2_4.png". A pattern with a single placeholder takes the first number and the loop
// stops at the second, which is how a set whose objects all share one picture is written.
std::string expand(const std::string& pattern, int first, int second) {
    std::string out = pattern;
    for (int v : {first, second}) {
        const auto pos = out.find("%d");
        if (pos == std::string::npos) break;
        out.replace(pos, 2, std::to_string(v));
    }
    return out;
}

// Expected scale in a linear entrance. For target 0.8 and delay 0.3: at 0 s the fraction clamps to
// 0, at 0.4 s it is 0.5 and gives 0.4, at 0.5 s it reaches 1 and gives 0.8. The clamp keeps the
// scale at its target afterwards.
float scaleAt(double t, float target, double delay) {
    if (delay < 0) return target;
    const double f = std::clamp((t - delay) / 0.2, 0.0, 1.0);
    return static_cast<float>(target * f);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and does not depend on the order in which globals are initialised.
const std::vector<LayoutCase>& cases() {
    // Shown indices follow from the set sizes. In the ML2 SL2 row the sets hold 3, 6, 4 and 5
    // objects and so start at 0, 3, 9 and 13; index 12 is therefore the last object of tag 3,
    // named "3". Adding to or reordering a set shifts the indices of all later ones, in shown and
    // in shownShadows. Targets are listed by tag, whatever the order of the sets.
    static const std::vector<LayoutCase> all = {
        {2, 1,
         {{"LV_%d_Sub_1_S_1_%d.png", 2, 5}, {"LV_%d_Sub_1_S_2_%d.png", 1, 5}, {"LV_%d_Sub_1_S_3_%d.png", 3, 5}},
         {{-550, 20}, {0, 20}, {540, 20}},
         {{0, {-400, -385}, 1.0f, 0.3},  {2, {-150, -530}, 1.0f, 0.3},  {5, {75, -410}, 1.0f, 0.3},
          {6, {-140, -410}, 1.0f, 0.3},  {7, {80, -530}, 1.0f, 0.3},    {8, {-400, -530}, 1.0f, 0.3},
          {9, {450, -530}, 1.0f, 0.3},   {10, {-570, -530}, 1.0f, 0.3}, {11, {270, -530}, 1.0f, 0.3},
          {12, {450, -380}, 1.0f, 0.3},  {13, {270, -390}, 1.0f, 0.3},  {14, {580, -520}, 1.0f, 0.3}},
         255, 255, kSlotZ,
         {5, 5, 5}, {5, 5, 5}, {}, {},
         {}, -1,
         {{"color_panel.png", {0, -870}, {0, -440}, 0}}},

        {2, 2,
         {{"LV_%d_Sub_2_S_1_%d.png", 1, 3}, {"LV_%d_Sub_2_S_2_%d.png", 2, 6}, {"LV_%d_Sub_2_S_3_%d.png", 3, 4},
          {"LV_%d_Sub_2_S_4_%d.png", 4, 5}},
         {{-550, 420}, {-680, -290}, {540, 420}, {700, -420}},
         {{0, {-150, 56}, 0.7f, -1},   {1, {130, -500}, 0.8f, -1},   {4, {-200, -480}, 0.8f, -1},
          {5, {-85, 240}, 0.55f, -1},  {6, {-190, -120}, 0.7f, -1},  {8, {10, -310}, 0.7f, -1},
          {10, {-20, -50}, 0.7f, -1},  {12, {-180, -290}, 0.6f, -1}, {13, {0, 140}, 0.6f, -1},
          {14, {70, -170}, 0.7f, -1},  {15, {260, -515}, 0.7f, -1},  {16, {-15, -515}, 0.7f, -1},
          {17, {180, -305}, 0.7f, -1}},
         255, 255, kSlotZ,
         {3, 6, 4, 5}, {3, 6, 4, 5}, {3, 6, 4, 5}, {},
         {}, -1,
         {}},

        {2, 3,
         {{"LV_%d_Sub_3_S_1_%d.png", 1, 12}, {"LV_%d_Sub_3_S_2_%d.png", 2, 12}},
         {{-365, -330}, {300, -330}},
         {{0, {-360, 400}, 1.1f, 0.2}, {5, {-120, 400}, 1.1f, 0.2}, {13, {120, 400}, 1.1f, 0.2},
          {15, {360, 400}, 1.1f, 0.2}},
         254, 255, 0,
         {12, 12}, {}, {}, {},
         {}, -1,
         {{"pannel.png", {0, 410}, {0, 410}, 0},
          {"purple_DOG.png", {-365, -250}, {-365, -250}, 0},
          {"yellow_dog.png", {300, -250}, {300, -250}, 0}}},

        {3, 1,
         {{"LV_%d_Sub_1_S_1_%d.png", 1, 10}, {"LV_%d_Sub_1_S_2_%d.png", 2, 10}},
         {{-350, -280}, {350, -280}},
         {{0, {-400, 400}, 1.0f, 0.3}, {1, {-200, 400}, 0.6f, 0.3}, {2, {0, 400}, 0.8f, 0.3},
          {13, {200, 400}, 0.7f, 0.3}, {14, {400, 400}, 0.6f, 0.3}},
         254, 255, kSlotZ,
         {10, 10}, {10, 10}, {10, 10}, {},
         {}, -1,
         {{"pannel.png", {0, 900}, {0, 410}, 0},
          {"Basket.png", {-350, -280}, {-350, -280}, 4},
          {"Basket.png", {350, -280}, {350, -280}, 4},
          {"Fruits_steeker.png", {-350, -430}, {-350, -430}, 4},
          {"vegetable_steeker.png", {350, -430}, {350, -430}, 4}}},

        {3, 2,
         {{"LV_%d_Sub_2_S_1_%d.png", 1, 9, "level_%d_S_2_shadow_%d.png"},
          {"LV_%d_Sub_2_S_2_%d.png", 2, 9, "level_%d_S_1_shadow_%d.png"}},
         {{-350, -280}, {350, -280}},
         {{0, {185, 350}, 1.0f, 0.2},  {1, {805, 60}, 1.0f, 0.2},    {2, {495, 350}, 1.0f, 0.2},
          {3, {805, 350}, 1.0f, 0.2},  {4, {185, 60}, 1.0f, 0.2},    {9, {490, 70}, 1.0f, 0.2},
          {10, {190, -250}, 1.0f, 0.2}, {11, {500, -250}, 1.0f, 0.2}, {12, {805, -250}, 1.0f, 0.2}},
         254, 254, kSlotZ,
         {9, 9}, {10, 10}, {10, 10}, {},
         {0, 1, 2, 3, 4, 9, 10, 11, 12}, 0.2,
         {{"dish.png", {185, 350}, {185, 350}, 0},   {"dish.png", {805, 60}, {805, 60}, 0},
          {"dish.png", {495, 350}, {495, 350}, 0},   {"dish.png", {805, 350}, {805, 350}, 0},
          {"dish.png", {185, 60}, {185, 60}, 0},     {"dish.png", {490, 70}, {490, 70}, 0},
          {"dish.png", {190, -250}, {190, -250}, 0}, {"dish.png", {500, -250}, {500, -250}, 0},
          {"dish.png", {805, -250}, {805, -250}, 0}}},

        {4, 1,
         {{"LV_%d_Sub_1_S_1_%d.png", 1, 6}, {"LV_%d_Sub_1_S_2_%d.png", 2, 6}},
         {{80, -380}, {80, 380}},
         {{0, {-750, 310}, 0.7f, 0.3}, {1, {-750, 70}, 1.0f, 0.3}, {6, {-750, -170}, 0.6f, 0.3},
          {7, {-750, -410}, 0.8f, 0.3}},
         254, 255, 1,
         {6, 6}, {}, {6, 6}, {},
         {}, -1,
         {{"pannel_1.png", {-1660, -50}, {-750, -50}, 1, 0.85f}}},

        {4, 2,
         {{"LV_%d_Sub_2_S_1_%d.png", 1, 7, "level_%d_Sub_2_S_1_shadow_%d.png"},
          {"LV_%d_Sub_2_S_2_%d.png", 2, 7, "level_%d_Sub_2_S_2_shadow_%d.png"}},
         {{-350, -280}, {350, -280}},
         {{0, {-750, 310}, 0.8f, 0.3}, {1, {-750, 70}, 1.0f, 0.3}, {7, {-750, -170}, 0.8f, 0.3},
          {8, {-750, -410}, 1.0f, 0.3}},
         254, 255, 1,
         {7, 7}, {}, {7, 7}, {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, -1,
         {{"water_part_1.png", {0, -490}, {0, -490}, 1},
          {"pannel_1.png", {-1660, 0}, {-750, -50}, 1, 0.85f}}},

        {5, 1,
         {{"LV_%d_Sub_1_S_1_%d.png", 1, 8}, {"LV_%d_Sub_1_S_2_%d.png", 2, 8}},
         {{-580, 0}, {580, 0}},
         {{0, {-30, 200}, 1.0f, 0.3}, {8, {-30, -182}, 1.0f, 0.3}},
         254, 255, 1,
         {8, 8}, {}, {8, 8}, {},
         {}, -1,
         {}},

        {6, 1,
         {{"LV_%d_Sub_1_S_1_%d.png", 1, 6, nullptr, 25.0f}, {"LV_%d_Sub_1_S_2_%d.png", 2, 6}},
         {{-280, -350}, {370, 350}},
         {{0, {-620, 313}, 1.0f, 0.3}, {1, {-260, 145}, 1.0f, 0.3}, {6, {180, -60}, 0.8f, 0.3},
          {7, {630, -270}, 0.8f, 0.3}},
         254, 255, 1,
         {6, 6}, {}, {6, 6}, {6},
         {}, -1,
         {}},

        {7, 1,
         {{"LV_%d_Sub_1_S_1_1.png", 1, 5}, {"LV_%d_Sub_1_S_2_1.png", 2, 5}},
         {{-680, -390}, {180, -390}},
         {{0, {-335, 280}, 1.0f, 0.3}, {1, {-410, 60}, 1.0f, 0.3}, {2, {50, 30}, 1.0f, 0.3},
          {3, {250, 295}, 1.0f, 0.3},  {4, {440, 80}, 1.0f, 0.3},  {5, {-710, 50}, 1.0f, 0.3},
          {6, {-590, 305}, 1.0f, 0.3}, {7, {-75, 220}, 1.0f, 0.3}, {8, {570, 320}, 1.0f, 0.3},
          {9, {795, 95}, 1.0f, 0.3}},
         255, 255, 1,
         {5, 5}, {}, {5, 5}, {},
         {}, -1,
         {{"level7_trolly.png", {0, -400}, {0, -400}, 1}}},

        {7, 2,
         {{"LV_%d_Sub_2_S_1_%d.png", 1, 4}, {"LV_%d_Sub_2_S_2_%d.png", 2, 4}},
         {{615, 20}, {140, 20}},
         {{0, {-750, 300}, 1.0f, 0.3}, {1, {-750, 0}, 0.6f, 0.3}, {4, {-750, -300}, 0.9f, 0.3}},
         254, 255, 1,
         {4, 4}, {}, {4, 4}, {},
         {}, -1,
         {{"pannel.png", {-1790, 0}, {-750, 0}, 0, 1, -90},
          {"shelf.png", {380, -30}, {380, -30}, 1}}},

        {8, 1,
         {{"LV_%d_Sub_1_S_1_%d.png", 1, 5}, {"LV_%d_Sub_1_S_2_%d.png", 2, 5}},
         {{580, 0}, {-580, 0}},
         {{0, {0, 280}, 1.0f, 0.3}, {5, {0, -280}, 1.0f, 0.3}},
         255, 255, 1,
         {5, 5}, {}, {5, 5}, {},
         {}, -1,
         {{"thin_title.png", {580, 500}, {580, 500}, 0}, {"fat_title.png", {-580, 500}, {-580, 500}, 0}}},
    };
    return all;
}

// GoogleTest finds this overload through the parameter's namespace, so it must stay beside
// LayoutCase; failure messages then name the sub-level instead of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL" << c.sl; }

class LevelLayoutTest : public LevelFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // Table positions are offsets; at() turns them into scene coordinates before comparing. The
    // tolerance absorbs float rounding only.
    void expectNear(engine::Vec2 actual, Off expected, const std::string& what) {
        const engine::Vec2 e = at(expected);
        EXPECT_NEAR(actual.x, e.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, e.y, 0.01f) << what;
    }

    // An empty result means the row expects object i to be waiting.
    std::optional<Shown> shownRow(int i) const {
        for (const Shown& s : GetParam().shown)
            if (s.index == i) return s;
        return std::nullopt;
    }

    // Checks the scales of the shown objects (and shadows) at time t since set-up.
    void expectEntranceScales(double t) {
        const LayoutCase& c = GetParam();
        // The tolerance is tighter than one frame of growth: at 60 frames per second a sprite
        // growing to 1.0 in 0.2 s gains about 0.083 per frame, so an entrance that is one frame
        // off fails when sampled midway.
        for (const Shown& s : c.shown)
            EXPECT_NEAR(object(s.index)->scale(), scaleAt(t, s.scale, s.delay), 0.02f)
                << "object " << s.index << " at " << t << " s";
        // This runs before the test has compared the list sizes, hence at(): a missing shadow
        // throws instead of reading past the end.
        for (int i : c.shownShadows)
            EXPECT_NEAR(scene().shadowSprites.at(static_cast<std::size_t>(i))->scale(), scaleAt(t, 1.0f, c.shadowDelay),
                        0.02f)
                << "shadow " << i << " at " << t << " s";
    }

    // The decoration sprites: every row is matched by its own sprite of the scene (not an object or a shadow).
    void expectDecor(bool atStart) {
        const auto& dragObjects = scene().dragObjects;
        const auto& shadows = scene().shadowSprites;
        // Sprites already matched to an earlier row. Pictures repeat within a row (two baskets,
        // nine dishes), and without this list one sprite could satisfy two rows.
        std::vector<const engine::Node*> used;
        for (const Decor& d : GetParam().decor) {
            const engine::Vec2 want = at(atStart ? d.from : d.to);
            const engine::Sprite* found = nullptr;
            for (engine::Node* child : scene().children()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (!sprite || sprite->picture() != d.picture) continue;
                if (std::find(dragObjects.begin(), dragObjects.end(), sprite) != dragObjects.end()) continue;
                if (std::find(shadows.begin(), shadows.end(), sprite) != shadows.end()) continue;
                if (std::find(used.begin(), used.end(), sprite) != used.end()) continue;
                // Position is part of the search, not a later check, because it tells sprites with
                // the same picture apart. A misplaced sprite is therefore reported as not found.
                if (std::abs(sprite->position().x - want.x) > 0.01f || std::abs(sprite->position().y - want.y) > 0.01f)
                    continue;
                found = sprite;
                break;
            }
            // A failed ASSERT leaves this helper only: the remaining decoration rows are skipped,
            // but the calling test carries on.
            ASSERT_NE(found, nullptr) << d.picture << (atStart ? " right after set-up" : " after 0.5 s");
            used.push_back(found);
            EXPECT_EQ(found->localZOrder(), d.z) << d.picture;
            EXPECT_FLOAT_EQ(found->scaleX(), d.scaleX) << d.picture;
            EXPECT_FLOAT_EQ(found->scaleY(), 1.0f) << d.picture;
            EXPECT_FLOAT_EQ(found->rotation(), d.rotation) << d.picture;
            // Checked only at 0.5 s, which leaves room for decoration that fades in.
            if (!atStart) { EXPECT_EQ(found->opacity(), 255) << d.picture; }
        }
    }
};

// The order matters: the starting points can be seen only before the first frame is run, and the
// frame counts add up, 24 + 6 = 30 frames for 0.5 s.
TEST_P(LevelLayoutTest, FirstHalfSecond) {
    const LayoutCase& c = GetParam();
    GamePlay& g = start(c.ml, c.sl);

    // Right after set-up: decoration at its starting points, the shown objects before their entrance.
    expectDecor(true);
    expectEntranceScales(0.0);
    frames(24);
    // Entrances with a 0.3 s delay are half grown here, which pins both delay and duration. Those
    // with a 0.2 s delay have just finished.
    expectEntranceScales(0.4);
    frames(6);
    expectEntranceScales(0.5);
    expectDecor(false);

    // Lists.
    int total = 0;
    for (const Set& s : c.sets) total += s.count;
    // Fatal on a mismatch, since the loop below indexes the objects by the row's counts.
    ASSERT_EQ(count(), total);
    EXPECT_EQ(g.startPositions.size(), static_cast<std::size_t>(total));
    const bool shadows = c.sets.front().shadowPattern != nullptr;
    ASSERT_EQ(g.shadowSprites.size(), shadows ? static_cast<std::size_t>(total) : 0u);
    ASSERT_EQ(g.targetPositions.size(), c.targets.size());
    for (std::size_t t = 0; t < c.targets.size(); ++t)
        expectNear(g.targetPositions[t], c.targets[t], "target " + std::to_string(t + 1));
    // Walks the scene's lists rather than the row's lengths, so a tag the row doesn't mention is
    // checked to be empty.
    auto expectLengths = [](const auto& lists, const std::vector<std::size_t>& lengths, const char* what) {
        for (std::size_t t = 0; t < lists.size(); ++t)
            EXPECT_EQ(lists[t].size(), t < lengths.size() ? lengths[t] : 0u) << what << " of tag " << t + 1;
    };
    expectLengths(g.slotPositions, c.slotPoints, "slotPositions");
    expectLengths(g.slotZOrders, c.slotZOrders, "slotZOrders");
    expectLengths(g.slotScales, c.slotScales, "slotScales");
    expectLengths(g.slotRotations, c.slotRotations, "slotRotations");

    // Objects, set after set.
    int i = 0;
    // i runs through the whole of dragObjects while n restarts at 1 for each set; n is the picture
    // number, and n - 1 is both the name and the slot index.
    for (const Set& s : c.sets) {
        for (int n = 1; n <= s.count; ++n, ++i) {
            engine::Sprite* o = object(i);
            const std::string what = "object " + std::to_string(i);
            EXPECT_EQ(o->picture(), expand(s.pattern, c.ml, n)) << what;
            EXPECT_EQ(o->tag(), s.tag) << what;
            EXPECT_EQ(o->name(), std::to_string(n - 1)) << what;
            // The length checks above don't stop the test, so at() guards against a z-order list
            // that turned out too short.
            const int z = c.objectZ == kSlotZ ? g.slotZOrders[s.tag - 1].at(static_cast<std::size_t>(n - 1)) : c.objectZ;
            EXPECT_EQ(o->localZOrder(), z) << what;
            EXPECT_FLOAT_EQ(o->rotation(), s.rotation) << what;
            // For shown objects only place and opacity remain to be checked; their scale was
            // compared at 0.5 s by expectEntranceScales.
            if (const auto row = shownRow(i)) {
                expectNear(o->position(), row->at, what);
                EXPECT_EQ(o->opacity(), c.shownOpacity) << what;
            } else {
                // Compared exactly: an object that has begun to grow, however little, is not
                // waiting.
                EXPECT_EQ(o->scale(), 0.0f) << what << " should be waiting";
                EXPECT_EQ(o->opacity(), c.waitingOpacity) << what;
            }
            if (shadows) {
                engine::Sprite* sh = g.shadowSprites[static_cast<std::size_t>(i)];
                EXPECT_EQ(sh->picture(), expand(s.shadowPattern, c.ml, n)) << "shadow " << i;
                EXPECT_EQ(sh->localZOrder(), 0) << "shadow " << i;
                EXPECT_EQ(sh->opacity(), 255) << "shadow " << i;
                const bool shown = std::count(c.shownShadows.begin(), c.shownShadows.end(), i) > 0;
                // Shown shadows had their scale checked with the entrance, so only the hidden ones
                // are left.
                if (!shown) { EXPECT_EQ(sh->scale(), 0.0f) << "shadow " << i; }
            }
        }
    }
}

// Where each tag's slots lie: big and small objects, thin and fat ones, animals and birds rest on their
// own side of the scene.
struct SideCase {
    // The x values are the exact extremes of the tag's slots, while the y values are only bounds
    // that no slot may cross.
    int ml, sl, tag;
    float minX, maxX, minY, maxY;
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL" << c.sl << " tag " << c.tag; }

class RestingSideTest : public LevelFixture, public ::testing::WithParamInterface<SideCase> {};

// Needs no frames: the slot lists are read straight after set-up.
TEST_P(RestingSideTest, SlotsLieOnTheirSide) {
    const SideCase& c = GetParam();
    GamePlay& g = start(c.ml, c.sl);
    const auto& slots = g.slotPositions[static_cast<std::size_t>(c.tag - 1)];
    ASSERT_FALSE(slots.empty());
    // Starting from reversed extremes lets the first slot replace both values; the check for an
    // empty list above guarantees that there is one.
    float minX = 1e9f, maxX = -1e9f;
    for (engine::Vec2 p : slots) {
        const Off o = offsetOf(p);
        minX = std::min(minX, o.dx);
        maxX = std::max(maxX, o.dx);
        EXPECT_GE(o.dy, c.minY);
        EXPECT_LE(o.dy, c.maxY);
    }
    EXPECT_FLOAT_EQ(minX, c.minX);
    EXPECT_FLOAT_EQ(maxX, c.maxX);
}

// Leaves a y bound open: far beyond the offsets used in these tables.
constexpr float kAny = 1e6f;

// In ML5 and ML8 the two tags are kept apart by x, so y stays open. In ML4 their x ranges overlap
// (-520 to 780 and -370 to 825), and the bound at y = 0 separates them.
INSTANTIATE_TEST_SUITE_P(SizeThinFatSkyLand, RestingSideTest,
                         ::testing::Values(SideCase{5, 1, 1, -800, -280, -kAny, kAny},
                                           SideCase{5, 1, 2, 280, 860, -kAny, kAny},
                                           SideCase{8, 1, 1, 310, 845, -kAny, kAny},
                                           SideCase{8, 1, 2, -760, -300, -kAny, kAny},
                                           SideCase{4, 1, 1, -520, 780, -kAny, 0},
                                           SideCase{4, 1, 2, -370, 825, 0, kAny}),
                         [](const auto& info) {
                             // The tag is part of the name because two rows share each sub-level
                             // and test names must be unique.
                             return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl) +
                                    "_tag" + std::to_string(info.param.tag);
                         });

// Test names may hold only letters, digits and underscores, so the text from PrintTo, with its
// space, can't serve here.
std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl);
}

INSTANTIATE_TEST_SUITE_P(AllSubLevels, LevelLayoutTest, ::testing::ValuesIn(cases()), caseName);

} // namespace
