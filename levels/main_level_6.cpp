// Main level 6, road and air vehicles: road vehicles (set 1, tag 1) onto the road, air vehicles (set 2,
// tag 2) into the sky. Four vehicles stand at a time on a line of places falling by 25 degrees from the
// upper left to the lower right, along the middle of the grass between the road and the sky: A (-620, 313),
// B (-260, 145), C (180, -60), D (630, -270). Any vehicle can come to any place, and there the box of a turned
// road vehicle stays clear of the road and that of an air vehicle clear of the sky, so that a tap at a place
// is never a drop. Road vehicles are turned by their slotRotations entry for their whole life; air vehicles
// are not turned.
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/builders.h"
#include "levels/level_builder_util.h"

#include <iterator>

namespace {

using levels::ObjectRow;
using levels::Offset;

const Offset kVehicleTargets[] = {{-280, -350}, {370, 350}};  // the road, the sky

constexpr Offset A{-620, 313}, B{-260, 145}, C{180, -60}, D{630, -270};

constexpr ObjectRow kVehicleObjects[] = {
    // set  n  index  start  resting scale  resting point
    {1, 1, 0, A, 1.0f, {-730, 120}},
    {1, 2, 1, B, 1.0f, {440, -465}},
    {1, 3, 2, C, 1.0f, {-280, -420}},
    {1, 4, 3, D, 1.0f, {-740, -210}},
    {1, 5, 4, A, 1.0f, {-220, -180}},
    {1, 6, 5, B, 1.0f, {90, -440}},
    {2, 1, 6, C, 0.8f, {850, -60}},
    {2, 2, 7, D, 0.8f, {800, 200}},
    {2, 3, 8, A, 0.8f, {-80, 420}},
    {2, 4, 9, B, 0.8f, {660, 410}},
    {2, 5, 10, C, 0.8f, {450, 200}},
    {2, 6, 11, D, 0.8f, {250, 300}},
};
static_assert(levels::rowsInTableOrder(kVehicleObjects));

// Rotation in degrees (positive clockwise) of road vehicles 1 to 6.
const float kRoadVehicleRotations[] = {25.0f, 25.0f, 25.0f, 25.0f, 25.0f, 25.0f};

const char* const kVehiclePictures[] = {"LV_%d_Sub_1_S_1_%d.png", "LV_%d_Sub_1_S_2_%d.png"};  // by set

// Vehicles 1 and 2 of each set fill places A, B, C and D at the start.
const int kVehiclesFirstShown[] = {0, 1, 6, 7};

} // namespace

void levels::buildVehicles(PlayField& g) {
    levels::appendObjectRows(g, kVehicleObjects);
    g.slotRotations[0].insert(g.slotRotations[0].end(), std::begin(kRoadVehicleRotations),
                              std::end(kRoadVehicleRotations));
    levels::appendPoints(g, g.targetPositions, kVehicleTargets);

    for (const ObjectRow& r : kVehicleObjects) {
        auto* object = levels::addDragObject(g, levels::pictureName(kVehiclePictures[r.set - 1], g.mainLevel, r.n), 1,
                                             r.set, r.n - 1);
        if (r.set == 1) object->setRotation(g.slotRotations[0][r.n - 1]);
        object->setScale(g.slotScales[r.set - 1][r.n - 1]);
        object->setScale(0);
    }
    levels::markAllWaiting(g);
    for (int i : kVehiclesFirstShown) {
        engine::Sprite* object = g.dragObjects[i];
        const ObjectRow& r = kVehicleObjects[i];
        levels::popIn(object, 0.3, g.slotScales[r.set - 1][r.n - 1]);
    }
}
