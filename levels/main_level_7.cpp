// Main level 7, trolley and shelf: two sets of objects into their places at the trolley (sub-level 1) and
// onto the two halves of a shelf (sub-level 2). Set 1 is tag 1, set 2 tag 2.
//
// Sub-level 1: all ten objects are visible from the start and a set's five objects share one picture; a
// placed object goes to the first free point of its set's slot list, whatever its name. Sub-level 2: the
// objects wait in a panel on the left with three places, (-750, 300), (-750, 0) and (-750, -300).
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/level_builder_util.h"

#include <iterator>
#include <string>

namespace {

using levels::ObjectRow;
using levels::Offset;

// --- Sub-level 1: trolley ----------------------------------------------------------------------------------

struct TrolleyRow {
    int set;
    int n;
    int index;
    Offset start;
};

constexpr TrolleyRow kTrolleyObjects[] = {
    // set  n  index  start
    {1, 1, 0, {-335, 280}},
    {1, 2, 1, {-410, 60}},
    {1, 3, 2, {50, 30}},
    {1, 4, 3, {250, 295}},
    {1, 5, 4, {440, 80}},
    {2, 1, 5, {-710, 50}},
    {2, 2, 6, {-590, 305}},
    {2, 3, 7, {-75, 220}},
    {2, 4, 8, {570, 320}},
    {2, 5, 9, {795, 95}},
};
static_assert(levels::rowsInTableOrder(kTrolleyObjects));

const Offset kTrolleyTargets[] = {{-680, -390}, {180, -390}};

// Set 1's places pile up in two columns; set 2's stand in a row.
const Offset kTrolleySlotsSet1[] = {{-605, -420}, {-750, -380}, {-605, -380}, {-750, -340}, {-605, -340}};
const Offset kTrolleySlotsSet2[] = {{105, -380}, {140, -380}, {180, -380}, {220, -380}, {260, -380}};
const float kTrolleyScalesSet1[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const float kTrolleyScalesSet2[] = {0.8f, 0.8f, 0.8f, 0.8f, 0.8f};

// One picture per set: the patterns take only the main level.
const char* const kTrolleyPictures[] = {"LV_%d_Sub_1_S_1_1.png", "LV_%d_Sub_1_S_2_1.png"};

void buildTrolley(PlayField& g) {
    levels::appendPoints(g, g.slotPositions[0], kTrolleySlotsSet1);
    levels::appendPoints(g, g.slotPositions[1], kTrolleySlotsSet2);
    g.slotScales[0].insert(g.slotScales[0].end(), std::begin(kTrolleyScalesSet1), std::end(kTrolleyScalesSet1));
    g.slotScales[1].insert(g.slotScales[1].end(), std::begin(kTrolleyScalesSet2), std::end(kTrolleyScalesSet2));
    levels::appendPoints(g, g.targetPositions, kTrolleyTargets);
    for (const TrolleyRow& r : kTrolleyObjects) g.startPositions.push_back(levels::at(g, r.start));

    // Placed objects are lowered to z-order 0 and so sit behind the trolley picture.
    levels::addDecor(g, "level7_trolly.png", {0, -400}, 1);

    for (const TrolleyRow& r : kTrolleyObjects) {
        auto* object =
            levels::addDragObject(g, levels::pictureName(kTrolleyPictures[r.set - 1], g.mainLevel), 1, r.set, r.n - 1);
        object->setScale(1.0f);
    }
    // All ten pop up together at scale 1, whatever their slotScales entry; opacity stays as it is.
    for (engine::Sprite* object : g.dragObjects) {
        object->setScale(0);
        levels::growIn(object, 0.3, 1.0f);
    }
}

// --- Sub-level 2: shelf ------------------------------------------------------------------------------------

const Offset kShelfTargets[] = {{615, 20}, {140, 20}};  // right half (set 1), left half (set 2)

constexpr ObjectRow kShelfObjects[] = {
    // set  n  index  start          resting scale  resting point
    {1, 1, 0, {-750, 300}, 1.0f, {525, 240}},
    {1, 2, 1, {-750, 0}, 0.6f, {615, -235}},
    {1, 3, 2, {-750, -300}, 0.6f, {615, -20}},
    {1, 4, 3, {-750, 300}, 1.0f, {730, 215}},
    {2, 1, 4, {-750, -300}, 0.9f, {30, 150}},
    {2, 2, 5, {-750, 300}, 0.9f, {250, 150}},
    {2, 3, 6, {-750, 0}, 0.9f, {250, -210}},
    {2, 4, 7, {-750, 300}, 0.8f, {30, -180}},
};
static_assert(levels::rowsInTableOrder(kShelfObjects));

const char* const kShelfPictures[] = {"LV_%d_Sub_2_S_1_%d.png", "LV_%d_Sub_2_S_2_%d.png"};  // by set

// Set-1 objects 1 and 2 and set-2 object 1 fill the three panel places at the start.
const int kShelfFirstShown[] = {0, 1, 4};

void buildShelf(PlayField& g) {
    levels::appendObjectRows(g, kShelfObjects);
    levels::appendPoints(g, g.targetPositions, kShelfTargets);

    // The panel lies turned a quarter turn counter-clockwise beneath the objects and slides in from the left.
    auto* panel = levels::addDecor(g, "pannel.png", {-1790, 0}, 0);
    panel->setRotation(-90);
    panel->runAction(engine::easeBackOut(engine::moveTo(0.3, levels::at(g, {-750, 0}))));
    levels::addDecor(g, "shelf.png", {380, -30}, 1);

    for (const ObjectRow& r : kShelfObjects) {
        const std::string picture = levels::pictureName(kShelfPictures[r.set - 1], g.mainLevel, r.n);
        auto* object = levels::addDragObject(g, picture, 1, r.set, r.n - 1);
        object->setScale(g.slotScales[r.set - 1][r.n - 1]);
        object->setScale(0);
    }
    levels::markAllWaiting(g);
    for (int i : kShelfFirstShown) {
        const ObjectRow& r = kShelfObjects[i];
        levels::popIn(g.dragObjects[i], 0.3, g.slotScales[r.set - 1][r.n - 1]);
    }
}

} // namespace

void PlayField::createMainLevel7() {
    switch (subLevel) {
    case 1: buildTrolley(*this); break;
    case 2: buildShelf(*this); break;
    default: break;
    }
}
