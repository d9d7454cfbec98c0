// Main level 1, shapes and objects into holes. The holes belong to the sub-level's background; the builder lays
// out the targets and the object sets of the current sub-level. Hidden pictures (scale 0) wait at the home of
// the object 4 (sub-level 1) or 3 (sub-levels 2 and 3) places before them, which shows them when it is placed.
#include "play/game_play.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/level_builder_util.h"

#include <array>
#include <span>
#include <string>

namespace {

struct Offset {
    float dx, dy;
};

// One set of objects: pictures 1..count of the format, all with one tag; pictures from firstHidden on wait
// hidden (0: none hidden). homes[n - 1] is the home of picture n.
struct ObjectSet {
    const char* format;
    int tag;
    int count;
    int firstHidden;
    std::array<Offset, 8> homes;
};

struct SubLevelLayout {
    std::span<const Offset> targets;
    std::span<const ObjectSet> sets;
};

} // namespace

void GamePlay::createMainLevel1() {
    // Sub-level 1: circles and squares, 4 of each shown, 4 more waiting on the same homes.
    static constexpr Offset kTargets1[] = {{390, -150}, {-50, -150}};
    static constexpr ObjectSet kSets1[] = {
        // format                    tag count hidden  homes by picture number
        {"LV_%d_Sub_1_S_1_%d.png", 1, 8, 5, {{{250, 365}, {-460, 340}, {780, -460}, {-490, -505},
                                              {250, 365}, {-460, 340}, {780, -460}, {-490, -505}}}},
        {"LV_%d_Sub_1_S_2_%d.png", 2, 8, 5, {{{760, 150}, {-780, -20}, {50, -500}, {-150, 350},
                                              {760, 150}, {-780, -20}, {50, -500}, {-150, 350}}}},
    };

    // Sub-level 2: circles, squares (target 3, right) and triangles (target 2, middle).
    static constexpr Offset kTargets2[] = {{-530, -20}, {0, -20}, {530, -20}};
    static constexpr ObjectSet kSets2[] = {
        {"LV_%d_Sub_1_S_1_%d.png", 1, 5, 4, {{{50, -460}, {495, -450}, {430, 350}, {50, -460}, {495, -450}}}},
        {"LV_%d_Sub_1_S_2_%d.png", 3, 5, 4, {{{-745, -430}, {760, 390}, {-500, 390}, {-745, -430}, {760, 390}}}},
        {"LV_%d_Sub_1_S_3_%d.png", 2, 5, 4, {{{35, 360}, {-300, -430}, {-780, 380}, {35, 390}, {-300, -430}}}},
    };

    // Sub-level 3: objects of those shapes, on the background and targets of sub-level 2.
    static constexpr ObjectSet kSets3[] = {
        {"LV_%d_Sub_2_S_1_%d.png", 1, 5, 4, {{{50, -460}, {495, -450}, {430, 350}, {50, -460}, {495, -450}}}},
        {"LV_%d_Sub_2_S_2_%d.png", 3, 5, 4, {{{-745, -430}, {760, 360}, {-450, 360}, {-745, -430}, {760, 360}}}},
        {"LV_%d_Sub_2_S_3_%d.png", 2, 5, 4, {{{35, 385}, {-300, -430}, {-760, 280}, {35, 390}, {-300, -430}}}},
    };

    // Sub-level 4: diamonds, ovals, hexagons and rectangles, all shown.
    static constexpr Offset kTargets4[] = {{260, -210}, {-210, 140}, {-210, -240}, {260, 140}};
    static constexpr ObjectSet kSets4[] = {
        {"LV_%d_Sub_4_S_1_%d.png", 1, 3, 0, {{{-470, 350}, {720, -130}, {840, 350}}}},
        {"LV_%d_Sub_4_S_2_%d.png", 2, 3, 0, {{{-780, 40}, {650, 170}, {-785, 350}}}},
        {"LV_%d_Sub_4_S_3_%d.png", 3, 3, 0, {{{450, -490}, {800, -445}, {75, -490}}}},
        {"LV_%d_Sub_4_S_4_%d.png", 4, 3, 0, {{{-710, -290}, {-485, -480}, {-540, 0}}}},
    };

    // Sub-level 5: objects of those shapes, on the background of sub-level 4; target 2 stands 10 lower.
    static constexpr Offset kTargets5[] = {{260, -210}, {-210, 130}, {-210, -240}, {260, 140}};
    static constexpr ObjectSet kSets5[] = {
        {"LV_%d_Sub_3_S_1_%d.png", 1, 3, 0, {{{-470, 350}, {720, -130}, {840, 350}}}},
        {"LV_%d_Sub_3_S_2_%d.png", 2, 3, 0, {{{-780, 40}, {650, 170}, {-785, 350}}}},
        {"LV_%d_Sub_3_S_3_%d.png", 3, 3, 0, {{{450, -470}, {800, -445}, {75, -490}}}},
        {"LV_%d_Sub_3_S_4_%d.png", 4, 3, 0, {{{-710, -290}, {-485, -480}, {-540, 0}}}},
    };

    static constexpr SubLevelLayout kLayouts[] = {
        {kTargets1, kSets1}, {kTargets2, kSets2}, {kTargets2, kSets3}, {kTargets4, kSets4}, {kTargets5, kSets5},
    };

    if (subLevel < 1 || subLevel > static_cast<int>(std::size(kLayouts))) return;
    const SubLevelLayout& layout = kLayouts[subLevel - 1];
    const engine::Vec2 c = centre();
    auto at = [&](Offset o) { return engine::Vec2{c.x + o.dx, c.y + o.dy}; };

    for (const Offset& t : layout.targets) targetPositions.push_back(at(t));
    for (const ObjectSet& set : layout.sets)
        for (int n = 1; n <= set.count; ++n) startPositions.push_back(at(set.homes[n - 1]));

    for (const ObjectSet& set : layout.sets) {
        for (int n = 1; n <= set.count; ++n) {
            auto* object = addChild(engine::Sprite::create(levels::pictureName(set.format, mainLevel, n)));
            const std::size_t i = dragObjects.size();
            dragObjects.push_back(object);
            object->setPosition(startPositions[i]);
            object->setTag(set.tag);
            if (set.firstHidden != 0 && n >= set.firstHidden) object->setScale(0);
        }
    }

    // Entrance: every object flies out from the centre to its home, all together.
    for (std::size_t i = 0; i < dragObjects.size(); ++i) {
        dragObjects[i]->setPosition(c);
        dragObjects[i]->runAction(engine::sequence(engine::delay(0.2), engine::moveTo(0.3, startPositions[i])));
    }
}
