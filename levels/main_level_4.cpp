// Main level 4, birds and animals: into the sky or onto the land (sub-level 1) and onto their shadows
// (sub-level 2). Set 1 (tag 1) is the animals, set 2 (tag 2) the birds. The objects wait in a panel on the
// left with four places, x -750 and y 310, 70, -170, -410; objects 1 and 2 of each set fill them at the start.
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/builders.h"
#include "levels/level_builder_util.h"

#include <span>
#include <string>

namespace {

using levels::ObjectRow;
using levels::Offset;

// --- Sub-level 1: sky or land ------------------------------------------------------------------------------

const Offset kSkyLandTargets[] = {{80, -380}, {80, 380}};  // the land (set 1), the sky (set 2)

constexpr ObjectRow kSkyLandObjects[] = {
    // set  n  index  start          resting scale  resting point
    {1, 1, 0, {-750, 310}, 0.7f, {-65, -405}},
    {1, 2, 1, {-750, 70}, 1.0f, {480, -285}},
    {1, 3, 2, {-750, -170}, 0.6f, {280, -410}},
    {1, 4, 3, {-750, -410}, 0.6f, {-520, -380}},
    {1, 5, 4, {-750, 310}, 1.0f, {-190, -260}},
    {1, 6, 5, {-750, 70}, 0.6f, {780, -430}},
    {2, 1, 6, {-750, -170}, 0.6f, {500, 120}},
    {2, 2, 7, {-750, -410}, 0.8f, {170, 380}},
    {2, 3, 8, {-750, 310}, 0.6f, {10, 60}},
    {2, 4, 9, {-750, 70}, 0.7f, {825, 310}},
    {2, 5, 10, {-750, -170}, 0.6f, {-370, 330}},
    {2, 6, 11, {-750, -410}, 0.7f, {580, 380}},
};
static_assert(levels::rowsInTableOrder(kSkyLandObjects));

// --- Sub-level 2: shadows ----------------------------------------------------------------------------------

const Offset kShadowTargets[] = {{-350, -280}, {350, -280}};

// The resting point of each object is also where its shadow stands.
constexpr ObjectRow kShadowObjects[] = {
    // set  n  index  start          resting scale  resting point and shadow
    {1, 1, 0, {-750, 310}, 0.8f, {-570, -380}},
    {1, 2, 1, {-750, 70}, 1.0f, {-230, -420}},
    {1, 3, 2, {-750, -170}, 0.8f, {30, -255}},
    {1, 4, 3, {-750, -410}, 0.6f, {790, 125}},
    {1, 5, 4, {-750, 310}, 0.9f, {-500, -180}},
    {1, 6, 5, {-750, 70}, 1.0f, {-200, -260}},
    {1, 7, 6, {-750, -170}, 1.0f, {480, -200}},
    {2, 1, 7, {-750, -170}, 0.8f, {640, -410}},
    {2, 2, 8, {-750, -410}, 1.0f, {700, 415}},
    {2, 3, 9, {-750, 310}, 0.8f, {340, 210}},
    {2, 4, 10, {-750, 70}, 0.9f, {250, -200}},
    {2, 5, 11, {-750, 310}, 0.8f, {540, 40}},
    {2, 6, 12, {-750, 70}, 0.8f, {-15, 380}},
    {2, 7, 13, {-750, -170}, 0.8f, {100, -395}},
};
static_assert(levels::rowsInTableOrder(kShadowObjects));

// Picture patterns of one sub-level, by set; a null shadow pattern means the sub-level has no shadows.
struct SetPictures {
    const char* object;
    const char* shadow;
};

// The panel slides in from the left to its resting centre (-750, -50), at 85 % of its picture's width.
void addPanel(PlayField& g, Offset from) {
    auto* panel = levels::addDecor(g, "pannel_1.png", from, 1);
    panel->setScaleX(0.85f);
    panel->runAction(engine::easeBackOut(engine::moveTo(0.3, levels::at(g, {-750, -50}))));
}

void buildObjects(PlayField& g, std::span<const ObjectRow> rows, const SetPictures (&pictures)[2]) {
    for (const ObjectRow& r : rows) {
        const SetPictures& p = pictures[r.set - 1];
        auto* object = levels::addDragObject(g, levels::pictureName(p.object, g.mainLevel, r.n), 1, r.set, r.n - 1);
        object->setScale(g.slotScales[r.set - 1][r.n - 1]);
        if (p.shadow) {
            auto* shadow = g.addChild(engine::Sprite::create(g.assets(), levels::pictureName(p.shadow, g.mainLevel, r.n)), 0);
            g.shadowSprites.push_back(shadow);
            shadow->setPosition(g.slotPositions[r.set - 1][r.n - 1]);
        }
    }
    levels::markAllWaiting(g);

    // Objects 1 and 2 of each set fill the four panel places.
    const int firstOfSet2 = static_cast<int>(g.slotScales[0].size());
    for (int i : {0, 1, firstOfSet2, firstOfSet2 + 1}) {
        engine::Sprite* object = g.dragObjects[i];
        levels::popIn(object, 0.3, g.slotScales[object->tag() - 1][std::stoi(object->name())]);
    }
}

} // namespace

void levels::buildSkyOrLand(PlayField& g) {
    levels::appendObjectRows(g, kSkyLandObjects);
    levels::appendPoints(g, g.targetPositions, kSkyLandTargets);
    addPanel(g, {-1660, -50});
    const SetPictures pictures[2] = {{"LV_%d_Sub_1_S_1_%d.png", nullptr}, {"LV_%d_Sub_1_S_2_%d.png", nullptr}};
    buildObjects(g, kSkyLandObjects, pictures);
}

void levels::buildAnimalShadows(PlayField& g) {
    levels::appendObjectRows(g, kShadowObjects);
    levels::appendPoints(g, g.targetPositions, kShadowTargets);
    levels::addDecor(g, "water_part_1.png", {0, -490}, 1);
    addPanel(g, {-1660, 0});
    const SetPictures pictures[2] = {{"LV_%d_Sub_2_S_1_%d.png", "level_%d_Sub_2_S_1_shadow_%d.png"},
                                     {"LV_%d_Sub_2_S_2_%d.png", "level_%d_Sub_2_S_2_shadow_%d.png"}};
    buildObjects(g, kShadowObjects, pictures);
}
