// Main level 2, colour sorting: objects into colour trays (sub-level 1), from the slide onto the colour
// areas (sub-level 2) and onto the colour dogs (sub-level 3). Every object rests in its own slot of its
// target area; the slot lists are indexed by tag - 1 and by the object's name.
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/builders.h"
#include "levels/level_builder_util.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string>

namespace {

using levels::Offset;

// A sub-level that keeps no slot z-orders (kNoZ) or no slot scales (kNoScale) leaves those lists empty.
constexpr int kNoZ = -1;
constexpr float kNoScale = -1;

// One object and the slot it rests in: its set (the S_ number of its picture pattern), picture number n
// (1-based within the set; its name is n - 1), index in dragObjects, tag, home, and its slot of the tag's
// area: slotPositions, slotZOrders and slotScales [tag - 1][n - 1] (the z-order is also the object's own).
// listed: sub-level 1, pops in at the start; sub-level 2, waits hidden; sub-level 3, stands on the panel.
struct ColourRow {
    int set;
    int n;
    int index;
    int tag;
    Offset start;
    Offset slot;
    int z;
    float scale;
    bool listed;
};

// Every set has one tag, within the sub-level's targets, so each tag's slots follow its pictures in order.
// Used in static_asserts beside the tables.
template <std::size_t N>
constexpr bool oneTagPerSet(const ColourRow (&rows)[N], std::size_t targets) {
    for (std::size_t i = 0; i < N; ++i) {
        const ColourRow& r = rows[i];
        if (r.tag < 1 || static_cast<std::size_t>(r.tag) > targets) return false;
        for (std::size_t j = 0; j < i; ++j)
            if ((rows[j].set == r.set) != (rows[j].tag == r.tag)) return false;
    }
    return true;
}

void appendRows(PlayField& g, std::span<const ColourRow> rows, std::span<const Offset> targets) {
    for (const ColourRow& r : rows) {
        g.startPositions.push_back(levels::at(g, r.start));
        g.slotPositions[r.tag - 1].push_back(levels::at(g, r.slot));
        if (r.z != kNoZ) g.slotZOrders[r.tag - 1].push_back(r.z);
        if (r.scale != kNoScale) g.slotScales[r.tag - 1].push_back(r.scale);
    }
    levels::appendPoints(g, g.targetPositions, targets);
}

engine::Sprite* addObject(PlayField& g, const char* const (&pictures)[4], const ColourRow& r, int z) {
    const std::string picture = levels::pictureName(pictures[r.set - 1], g.mainLevel, r.n);
    return levels::addDragObject(g, picture, z, r.tag, r.n - 1);
}

// --- Sub-level 1: colour trays (tag 1 red, 2 purple, 3 yellow) ---------------------------------------------

constexpr Offset kTrayTargets[] = {{-550, 20}, {0, 20}, {540, 20}};  // tags 1, 2, 3
constexpr const char* kTrayPictures[4] = {"LV_%d_Sub_1_S_1_%d.png", "LV_%d_Sub_1_S_2_%d.png",
                                          "LV_%d_Sub_1_S_3_%d.png"};  // by set

constexpr ColourRow kTrayObjects[] = {
    // set  n  index  tag  home  slot  z  scale  pops in
    {1, 1, 0, 2, {-400, -385}, {-110, 50}, 2, kNoScale, true},
    {1, 2, 1, 2, {-400, -385}, {-70, 88}, 1, kNoScale, false},
    {1, 3, 2, 2, {-150, -530}, {10, 30}, 2, kNoScale, true},
    {1, 4, 3, 2, {-150, -530}, {70, 90}, 1, kNoScale, false},
    {1, 5, 4, 2, {-400, -385}, {130, 40}, 2, kNoScale, false},
    {2, 1, 5, 1, {75, -410}, {-670, 50}, 2, kNoScale, true},
    {2, 2, 6, 1, {-140, -410}, {-620, 108}, 1, kNoScale, true},
    {2, 3, 7, 1, {80, -530}, {-530, 40}, 2, kNoScale, true},
    {2, 4, 8, 1, {-400, -530}, {-450, 110}, 1, kNoScale, true},
    {2, 5, 9, 1, {450, -530}, {-400, 50}, 2, kNoScale, true},
    {3, 1, 10, 3, {-570, -530}, {420, 40}, 2, kNoScale, true},
    {3, 2, 11, 3, {270, -530}, {530, 40}, 2, kNoScale, true},
    {3, 3, 12, 3, {450, -380}, {660, 55}, 2, kNoScale, true},
    {3, 4, 13, 3, {270, -390}, {570, 115}, 1, kNoScale, true},
    {3, 5, 14, 3, {580, -520}, {440, 120}, 1, kNoScale, true},
};
static_assert(levels::rowsInTableOrder(kTrayObjects));
static_assert(oneTagPerSet(kTrayObjects, std::size(kTrayTargets)));

} // namespace

void levels::buildColourTrays(PlayField& g) {
    auto* panel = levels::addDecor(g, "color_panel.png", {0, -870}, 0);
    panel->runAction(engine::moveTo(0.2, levels::at(g, {0, -440})));

    appendRows(g, kTrayObjects, kTrayTargets);
    for (const ColourRow& r : kTrayObjects) {
        auto* object = addObject(g, kTrayPictures, r, r.z);
        object->setScale(0);
        if (r.listed) levels::growIn(object, 0.3, 1.0f);
    }
}

namespace {

// --- Sub-level 2: from the slide to the colour areas (tags 1 and 2 blue, 3 and 4 yellow) --------------------

constexpr Offset kSlideTargets[] = {{-550, 420}, {-680, -290}, {540, 420}, {700, -420}};  // tags 1 to 4
constexpr const char* kSlidePictures[4] = {"LV_%d_Sub_2_S_1_%d.png", "LV_%d_Sub_2_S_2_%d.png",
                                           "LV_%d_Sub_2_S_3_%d.png", "LV_%d_Sub_2_S_4_%d.png"};  // by set

// No home box meets its own target's area: a tap at home is never a drop.
constexpr ColourRow kSlideObjects[] = {
    // set  n  index  tag  home  slot  z  scale  hidden
    {1, 1, 0, 1, {-150, 56}, {-730, 400}, 2, 0.7f, false},
    {1, 2, 1, 1, {130, -500}, {-600, 190}, 1, 0.8f, false},
    {1, 3, 2, 1, {-150, 56}, {-300, 400}, 2, 0.7f, true},
    {2, 1, 3, 2, {-230, -480}, {-840, -490}, 2, 1.0f, true},
    {2, 2, 4, 2, {-200, -480}, {-550, -480}, 2, 0.8f, false},
    {2, 3, 5, 2, {-85, 240}, {-810, -150}, 1, 0.55f, false},
    {2, 4, 6, 2, {-190, -120}, {-470, -150}, 1, 0.7f, false},
    {2, 5, 7, 2, {-190, -120}, {-530, -300}, 2, 0.7f, true},
    {2, 6, 8, 2, {10, -310}, {-800, -290}, 1, 0.7f, false},
    {3, 1, 9, 3, {-20, -50}, {220, 180}, 2, 0.7f, true},
    {3, 2, 10, 3, {-20, -50}, {720, 180}, 2, 0.7f, false},
    {3, 3, 11, 3, {-180, -290}, {400, 390}, 2, 0.7f, true},
    {3, 4, 12, 3, {-180, -290}, {800, 395}, 2, 0.6f, false},
    {4, 1, 13, 4, {0, 140}, {560, -520}, 1, 0.6f, false},
    {4, 2, 14, 4, {70, -170}, {370, -120}, 1, 0.7f, false},
    {4, 3, 15, 4, {260, -515}, {810, -420}, 1, 0.7f, false},
    {4, 4, 16, 4, {-15, -515}, {580, -180}, 1, 0.7f, false},
    {4, 5, 17, 4, {180, -305}, {460, -320}, 1, 0.7f, false},
};
static_assert(levels::rowsInTableOrder(kSlideObjects));
static_assert(oneTagPerSet(kSlideObjects, std::size(kSlideTargets)));

} // namespace

void levels::buildSlideAreas(PlayField& g) {
    appendRows(g, kSlideObjects, kSlideTargets);
    for (const ColourRow& r : kSlideObjects) {
        auto* object = addObject(g, kSlidePictures, r, r.z);
        object->setScale(r.scale);
        if (r.listed) object->setScale(0);
    }
}

namespace {

// --- Sub-level 3: colour dogs (tag 1 purple, 2 yellow) -----------------------------------------------------

constexpr Offset kDogTargets[] = {{-365, -330}, {300, -330}};  // tags 1, 2
constexpr const char* kDogPictures[4] = {"LV_%d_Sub_3_S_1_%d.png", "LV_%d_Sub_3_S_2_%d.png"};  // by set

// The four objects on the panel stand on its places (-360, 400), (-120, 400), (120, 400) and (360, 400); the
// others wait, and a revealed object takes the home of the one just placed.
constexpr ColourRow kDogObjects[] = {
    // set  n  index  tag  home  slot  z  scale  on the panel
    {1, 1, 0, 1, {-360, 400}, {-550, -380}, kNoZ, kNoScale, true},
    {1, 2, 1, 1, {-800, -450}, {-720, -490}, kNoZ, kNoScale, false},
    {1, 3, 2, 1, {-50, 520}, {-300, -520}, kNoZ, kNoScale, false},
    {1, 4, 3, 1, {650, 450}, {-840, -370}, kNoZ, kNoScale, false},
    {1, 5, 4, 1, {740, -480}, {-650, -240}, kNoZ, kNoScale, false},
    {1, 6, 5, 1, {-120, 400}, {-530, -270}, kNoZ, kNoScale, true},
    {1, 7, 6, 1, {-780, 440}, {-770, -280}, kNoZ, kNoScale, false},
    {1, 8, 7, 1, {-800, -450}, {-530, -520}, kNoZ, kNoScale, false},
    {1, 9, 8, 1, {-50, 520}, {-650, -360}, kNoZ, kNoScale, false},
    {1, 10, 9, 1, {650, 450}, {-120, -300}, kNoZ, kNoScale, false},
    {1, 11, 10, 1, {740, -480}, {-860, -520}, kNoZ, kNoScale, false},
    {1, 12, 11, 1, {-50, -520}, {-140, -450}, kNoZ, kNoScale, false},
    {2, 1, 12, 2, {-830, -90}, {520, -400}, kNoZ, kNoScale, false},
    {2, 2, 13, 2, {120, 400}, {720, -520}, kNoZ, kNoScale, true},
    {2, 3, 14, 2, {340, 520}, {370, -520}, kNoZ, kNoScale, false},
    {2, 4, 15, 2, {360, 400}, {810, -420}, kNoZ, kNoScale, true},
    {2, 5, 16, 2, {-380, -530}, {650, -280}, kNoZ, kNoScale, false},
    {2, 6, 17, 2, {340, -530}, {500, -260}, kNoZ, kNoScale, false},
    {2, 7, 18, 2, {-830, -90}, {800, -300}, kNoZ, kNoScale, false},
    {2, 8, 19, 2, {830, 90}, {560, -520}, kNoZ, kNoScale, false},
    {2, 9, 20, 2, {340, 520}, {650, -400}, kNoZ, kNoScale, false},
    {2, 10, 21, 2, {-380, 515}, {110, -300}, kNoZ, kNoScale, false},
    {2, 11, 22, 2, {-380, -530}, {860, -520}, kNoZ, kNoScale, false},
    {2, 12, 23, 2, {340, -530}, {120, -460}, kNoZ, kNoScale, false},
};
static_assert(levels::rowsInTableOrder(kDogObjects));
static_assert(oneTagPerSet(kDogObjects, std::size(kDogTargets)));

} // namespace

void levels::buildColourDogs(PlayField& g) {
    levels::addDecor(g, "pannel.png", {0, 410}, 0);
    levels::addDecor(g, "purple_DOG.png", {-365, -250}, 0);
    levels::addDecor(g, "yellow_dog.png", {300, -250}, 0);

    appendRows(g, kDogObjects, kDogTargets);
    for (const ColourRow& r : kDogObjects) addObject(g, kDogPictures, r, 0);

    levels::markAllWaiting(g);
    for (const ColourRow& r : kDogObjects)
        if (r.listed) levels::popIn(g.dragObjects[static_cast<std::size_t>(r.index)], 0.2, 1.1f);
}
