// Main level 3, fruits and vegetables: into their baskets (sub-level 1) and onto their shadows
// (sub-level 2). Tag 1 is a fruit, tag 2 a vegetable; dragObjects holds the fruits first.
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/builders.h"
#include "levels/level_builder_util.h"

#include <iterator>
#include <string>

namespace {

using levels::Offset;

// Shared by both sub-levels: the two target centres and, per tag, the slot z-orders and resting scales
// (entry n for the object named n).
const Offset kTargets[] = {{-350, -280}, {350, -280}};  // fruit, vegetable

struct TagOrdersAndScales {
    int tag;
    int zOrders[10];
    float scales[10];
};

const TagOrdersAndScales kOrdersAndScales[] = {
    {1, {2, 2, 2, 1, 2, 1, 0, 1, 3, 2}, {1.0f, 0.6f, 0.8f, 0.6f, 1.0f, 0.9f, 0.6f, 1.0f, 0.8f, 1.1f}},  // fruit
    {2, {1, 0, 2, 1, 1, 2, 2, 2, 3, 3}, {0.6f, 0.7f, 0.8f, 0.7f, 0.6f, 0.8f, 1.0f, 1.0f, 0.7f, 0.8f}},  // vegetable
};

void appendSharedLists(PlayField& g) {
    for (const TagOrdersAndScales& row : kOrdersAndScales) {
        auto& zOrders = g.slotZOrders[row.tag - 1];
        auto& scales = g.slotScales[row.tag - 1];
        zOrders.insert(zOrders.end(), std::begin(row.zOrders), std::end(row.zOrders));
        scales.insert(scales.end(), std::begin(row.scales), std::end(row.scales));
    }
    levels::appendPoints(g, g.targetPositions, kTargets);
}

// --- Sub-level 1: baskets ----------------------------------------------------------------------------------

const Offset kFruitBasketSlots[] = {{-490, -280}, {-310, -320}, {-310, -300}, {-320, -280}, {-390, -320},
                                    {-420, -280}, {-420, -240}, {-510, -270}, {-250, -360}, {-320, -290}};
const Offset kVegetableBasketSlots[] = {{420, -310}, {350, -300}, {490, -320}, {350, -320}, {300, -310},
                                        {350, -350}, {220, -290}, {180, -340}, {260, -350}, {440, -350}};

// The panel's five places; object i's home is place (i mod 5) + 1.
const Offset kBasketPanelPlaces[] = {{-400, 400}, {-200, 400}, {0, 400}, {200, 400}, {400, 400}};
constexpr int kBasketPanelRounds = 4;

struct BasketSet {
    const char* format;
    int tag;
    int count;
};
const BasketSet kBasketSets[] = {
    {"LV_%d_Sub_1_S_1_%d.png", 1, 10},  // fruits
    {"LV_%d_Sub_1_S_2_%d.png", 2, 10},  // vegetables
};

// Shown at the start, filling the five panel places: fruits 1 to 3, vegetables 4 and 5.
const int kBasketFirstShown[] = {0, 1, 2, 13, 14};

} // namespace

void levels::buildBaskets(PlayField& g) {
    levels::appendPoints(g, g.slotPositions[0], kFruitBasketSlots);
    levels::appendPoints(g, g.slotPositions[1], kVegetableBasketSlots);
    appendSharedLists(g);
    for (int round = 0; round < kBasketPanelRounds; ++round)
        levels::appendPoints(g, g.startPositions, kBasketPanelPlaces);

    auto* panel = levels::addDecor(g, "pannel.png", {0, 900}, 0);
    panel->runAction(engine::easeBackOut(engine::moveTo(0.2, levels::at(g, {0, 410}))));
    levels::addDecor(g, "Basket.png", kTargets[0], 4);
    levels::addDecor(g, "Basket.png", kTargets[1], 4);
    levels::addDecor(g, "Fruits_steeker.png", {-350, -430}, 4);
    levels::addDecor(g, "vegetable_steeker.png", {350, -430}, 4);

    for (const BasketSet& s : kBasketSets)
        for (int n = 1; n <= s.count; ++n)
            levels::addDragObject(g, levels::pictureName(s.format, g.mainLevel, n), g.slotZOrders[s.tag - 1][n - 1],
                                  s.tag, n - 1);

    levels::markAllWaiting(g);
    for (int i : kBasketFirstShown) {
        engine::Sprite* object = g.dragObjects[i];
        const int n = std::stoi(object->name());
        levels::popIn(object, 0.3, g.slotScales[object->tag() - 1][n]);
    }
}

namespace {

// --- Sub-level 2: shadows ----------------------------------------------------------------------------------

const Offset kFruitShadowPoints[] = {{-690, 370}, {-180, 40},  {-690, 30},  {-690, -300}, {-180, 370},
                                     {-420, 368}, {-420, 40},  {-180, -300}, {-420, -300}};
const Offset kVegetableShadowPoints[] = {{-420, 350}, {-420, 30},  {-180, -300}, {-420, -300}, {-690, 370},
                                         {-180, 30},  {-690, 27},  {-690, -300}, {-180, 355}};

// The nine dishes: fruits 1 to 9 stand on dishes 1 to 9, vegetables 1 to 4 on dishes 6 to 9 and vegetables
// 5 to 9 on dishes 1 to 5; the two screens keep two objects from being shown on one dish.
const Offset kFruitHomes[] = {{185, 350}, {805, 60},   {495, 350},  {805, 350}, {185, 60},
                              {490, 70},  {190, -250}, {500, -250}, {805, -250}};
const Offset kVegetableHomes[] = {{490, 70},  {190, -250}, {500, -250}, {805, -250}, {185, 350},
                                  {805, 60},  {495, 350},  {805, 350},  {185, 60}};

struct ShadowSet {
    const char* format;
    const char* shadowFormat;
    int tag;
    int count;
};
const ShadowSet kShadowSets[] = {
    {"LV_%d_Sub_2_S_1_%d.png", "level_%d_S_2_shadow_%d.png", 1, 9},  // fruits
    {"LV_%d_Sub_2_S_2_%d.png", "level_%d_S_1_shadow_%d.png", 2, 9},  // vegetables
};

// The first screen: fruits 1 to 5 and vegetables 1 to 4. The second (5 to 8 and 13 to 17) comes with the
// ninth placement.
const int kFirstScreen[] = {0, 1, 2, 3, 4, 9, 10, 11, 12};

} // namespace

void levels::buildFruitShadows(PlayField& g) {
    levels::appendPoints(g, g.slotPositions[0], kFruitShadowPoints);
    levels::appendPoints(g, g.slotPositions[1], kVegetableShadowPoints);
    appendSharedLists(g);
    levels::appendPoints(g, g.startPositions, kFruitHomes);
    levels::appendPoints(g, g.startPositions, kVegetableHomes);

    for (Offset dishPlace : kFruitHomes) {
        auto* dish = levels::addDecor(g, "dish.png", dishPlace, 0);
        dish->setOpacity(0);
        dish->runAction(engine::fadeTo(0.2, 255));
    }

    for (const ShadowSet& s : kShadowSets) {
        for (int n = 1; n <= s.count; ++n) {
            levels::addDragObject(g, levels::pictureName(s.format, g.mainLevel, n), g.slotZOrders[s.tag - 1][n - 1],
                                  s.tag, n - 1);
            auto* shadow = g.addChild(engine::Sprite::create(g.assets(), levels::pictureName(s.shadowFormat, g.mainLevel, n)), 0);
            shadow->setPosition(g.slotPositions[s.tag - 1][n - 1]);
            shadow->setScale(0);
            g.shadowSprites.push_back(shadow);
        }
    }

    levels::markAllWaiting(g);
    for (int i : kFirstScreen) {
        levels::growIn(g.dragObjects[i], 0.2, 1.0f);
        levels::growIn(g.shadowSprites[i], 0.2, 1.0f);
    }
}
