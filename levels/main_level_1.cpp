// Main level 1, shapes and objects into holes. The holes belong to the sub-level's background; the builder lays
// out the targets and the object sets of the current sub-level. Hidden pictures (scale 0) wait at the home of
// the object 4 (sub-level 1) or 3 (sub-levels 2 and 3) places before them, which shows them when it is placed.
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

// One object: its set (the S_ number of its picture pattern), picture number n (1-based within the set), index
// in dragObjects, tag (its target), home, and whether it waits hidden (scale 0) until its partner is placed.
struct HoleRow {
    int set;
    int n;
    int index;
    int tag;
    Offset start;
    bool hidden;
};

// Every tag names one of the sub-level's targets. Used in static_asserts beside the tables.
template <std::size_t N>
constexpr bool tagsWithin(const HoleRow (&rows)[N], std::size_t targets) {
    for (const HoleRow& r : rows)
        if (r.tag < 1 || static_cast<std::size_t>(r.tag) > targets) return false;
    return true;
}

// --- Sub-level 1: circles and squares, 4 of each shown, 4 more waiting on the same homes.
constexpr Offset kTargets1[] = {{390, -150}, {-50, -150}};
constexpr const char* kPictures1[] = {"LV_%d_Sub_1_S_1_%d.png", "LV_%d_Sub_1_S_2_%d.png"};  // by set
constexpr HoleRow kObjects1[] = {
    // set  n  index  tag  home  hidden
    {1, 1, 0, 1, {250, 365}, false},
    {1, 2, 1, 1, {-460, 340}, false},
    {1, 3, 2, 1, {780, -460}, false},
    {1, 4, 3, 1, {-490, -505}, false},
    {1, 5, 4, 1, {250, 365}, true},
    {1, 6, 5, 1, {-460, 340}, true},
    {1, 7, 6, 1, {780, -460}, true},
    {1, 8, 7, 1, {-490, -505}, true},
    {2, 1, 8, 2, {760, 150}, false},
    {2, 2, 9, 2, {-780, -20}, false},
    {2, 3, 10, 2, {50, -500}, false},
    {2, 4, 11, 2, {-150, 350}, false},
    {2, 5, 12, 2, {760, 150}, true},
    {2, 6, 13, 2, {-780, -20}, true},
    {2, 7, 14, 2, {50, -500}, true},
    {2, 8, 15, 2, {-150, 350}, true},
};
static_assert(levels::rowsInTableOrder(kObjects1));
static_assert(tagsWithin(kObjects1, std::size(kTargets1)));

// --- Sub-level 2: circles, squares (target 3, right) and triangles (target 2, middle).
constexpr Offset kTargets2[] = {{-530, -20}, {0, -20}, {530, -20}};
constexpr const char* kPictures2[] = {"LV_%d_Sub_1_S_1_%d.png", "LV_%d_Sub_1_S_2_%d.png",
                                      "LV_%d_Sub_1_S_3_%d.png"};  // by set
constexpr HoleRow kObjects2[] = {
    // set  n  index  tag  home  hidden
    {1, 1, 0, 1, {50, -460}, false},
    {1, 2, 1, 1, {495, -450}, false},
    {1, 3, 2, 1, {430, 350}, false},
    {1, 4, 3, 1, {50, -460}, true},
    {1, 5, 4, 1, {495, -450}, true},
    {2, 1, 5, 3, {-745, -430}, false},
    {2, 2, 6, 3, {760, 390}, false},
    {2, 3, 7, 3, {-500, 390}, false},
    {2, 4, 8, 3, {-745, -430}, true},
    {2, 5, 9, 3, {760, 390}, true},
    {3, 1, 10, 2, {35, 360}, false},
    {3, 2, 11, 2, {-300, -430}, false},
    {3, 3, 12, 2, {-780, 380}, false},
    {3, 4, 13, 2, {35, 390}, true},
    {3, 5, 14, 2, {-300, -430}, true},
};
static_assert(levels::rowsInTableOrder(kObjects2));
static_assert(tagsWithin(kObjects2, std::size(kTargets2)));

// --- Sub-level 3: objects of those shapes, into the same holes (kTargets2).
constexpr const char* kPictures3[] = {"LV_%d_Sub_2_S_1_%d.png", "LV_%d_Sub_2_S_2_%d.png",
                                      "LV_%d_Sub_2_S_3_%d.png"};  // by set
constexpr HoleRow kObjects3[] = {
    // set  n  index  tag  home  hidden
    {1, 1, 0, 1, {50, -460}, false},
    {1, 2, 1, 1, {495, -450}, false},
    {1, 3, 2, 1, {430, 350}, false},
    {1, 4, 3, 1, {50, -460}, true},
    {1, 5, 4, 1, {495, -450}, true},
    {2, 1, 5, 3, {-745, -430}, false},
    {2, 2, 6, 3, {760, 360}, false},
    {2, 3, 7, 3, {-450, 360}, false},
    {2, 4, 8, 3, {-745, -430}, true},
    {2, 5, 9, 3, {760, 360}, true},
    {3, 1, 10, 2, {35, 385}, false},
    {3, 2, 11, 2, {-300, -430}, false},
    {3, 3, 12, 2, {-760, 280}, false},
    {3, 4, 13, 2, {35, 390}, true},
    {3, 5, 14, 2, {-300, -430}, true},
};
static_assert(levels::rowsInTableOrder(kObjects3));
static_assert(tagsWithin(kObjects3, std::size(kTargets2)));

// --- Sub-level 4: diamonds, ovals, hexagons and rectangles, all shown.
constexpr Offset kTargets4[] = {{260, -210}, {-210, 140}, {-210, -240}, {260, 140}};
constexpr const char* kPictures4[] = {"LV_%d_Sub_4_S_1_%d.png", "LV_%d_Sub_4_S_2_%d.png",
                                      "LV_%d_Sub_4_S_3_%d.png", "LV_%d_Sub_4_S_4_%d.png"};  // by set
constexpr HoleRow kObjects4[] = {
    // set  n  index  tag  home  hidden
    {1, 1, 0, 1, {-470, 350}, false},
    {1, 2, 1, 1, {720, -130}, false},
    {1, 3, 2, 1, {840, 350}, false},
    {2, 1, 3, 2, {-780, 40}, false},
    {2, 2, 4, 2, {650, 170}, false},
    {2, 3, 5, 2, {-785, 350}, false},
    {3, 1, 6, 3, {450, -490}, false},
    {3, 2, 7, 3, {800, -445}, false},
    {3, 3, 8, 3, {75, -490}, false},
    {4, 1, 9, 4, {-710, -290}, false},
    {4, 2, 10, 4, {-485, -480}, false},
    {4, 3, 11, 4, {-540, 0}, false},
};
static_assert(levels::rowsInTableOrder(kObjects4));
static_assert(tagsWithin(kObjects4, std::size(kTargets4)));

// --- Sub-level 5: objects of those shapes, into the holes of sub-level 4; target 2 stands 10 lower.
constexpr Offset kTargets5[] = {{260, -210}, {-210, 130}, {-210, -240}, {260, 140}};
constexpr const char* kPictures5[] = {"LV_%d_Sub_3_S_1_%d.png", "LV_%d_Sub_3_S_2_%d.png",
                                      "LV_%d_Sub_3_S_3_%d.png", "LV_%d_Sub_3_S_4_%d.png"};  // by set
constexpr HoleRow kObjects5[] = {
    // set  n  index  tag  home  hidden
    {1, 1, 0, 1, {-470, 350}, false},
    {1, 2, 1, 1, {720, -130}, false},
    {1, 3, 2, 1, {840, 350}, false},
    {2, 1, 3, 2, {-780, 40}, false},
    {2, 2, 4, 2, {650, 170}, false},
    {2, 3, 5, 2, {-785, 350}, false},
    {3, 1, 6, 3, {450, -470}, false},
    {3, 2, 7, 3, {800, -445}, false},
    {3, 3, 8, 3, {75, -490}, false},
    {4, 1, 9, 4, {-710, -290}, false},
    {4, 2, 10, 4, {-485, -480}, false},
    {4, 3, 11, 4, {-540, 0}, false},
};
static_assert(levels::rowsInTableOrder(kObjects5));
static_assert(tagsWithin(kObjects5, std::size(kTargets5)));

struct SubLevelLayout {
    std::span<const Offset> targets;
    std::span<const char* const> pictures;
    std::span<const HoleRow> objects;
};

// Lays out one sub-level's targets and objects, then every object flies out from the centre to its home.
void buildHoles(PlayField& g, const SubLevelLayout& layout) {
    levels::appendPoints(g, g.targetPositions, layout.targets);
    for (const HoleRow& r : layout.objects) g.startPositions.push_back(levels::at(g, r.start));

    for (const HoleRow& r : layout.objects) {
        const std::string picture = levels::pictureName(layout.pictures[r.set - 1], g.mainLevel, r.n);
        auto* object = g.addChild(engine::Sprite::create(g.assets(), picture));
        g.dragObjects.push_back(object);
        object->setPosition(g.startPositions[r.index]);
        object->setTag(r.tag);
        if (r.hidden) object->setScale(0);
    }

    // Entrance: every object flies out from the centre to its home, all together.
    const engine::Vec2 c{g.winSize.width / 2, g.winSize.height / 2};
    for (std::size_t i = 0; i < g.dragObjects.size(); ++i) {
        g.dragObjects[i]->setPosition(c);
        g.dragObjects[i]->runAction(engine::sequence(engine::delay(0.2), engine::moveTo(0.3, g.startPositions[i])));
    }
}

} // namespace

void levels::buildCirclesAndSquares(PlayField& g) { buildHoles(g, {kTargets1, kPictures1, kObjects1}); }
void levels::buildThreeShapes(PlayField& g) { buildHoles(g, {kTargets2, kPictures2, kObjects2}); }
void levels::buildThreeShapeObjects(PlayField& g) { buildHoles(g, {kTargets2, kPictures3, kObjects3}); }
void levels::buildFourShapes(PlayField& g) { buildHoles(g, {kTargets4, kPictures4, kObjects4}); }
void levels::buildFourShapeObjects(PlayField& g) { buildHoles(g, {kTargets5, kPictures5, kObjects5}); }
