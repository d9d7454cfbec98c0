// Main level 5, size ponds: big objects (set 1, tag 1) into the pond on the left, small ones (set 2, tag 2)
// into the pond on the right. Objects appear two at a time at the upper place (-30, 200) and the lower place
// (-30, -182); the pairs after the first are shown by the scoring as placements are counted.
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/builders.h"
#include "levels/level_builder_util.h"

#include <string>

namespace {

using levels::ObjectRow;
using levels::Offset;

const Offset kPondTargets[] = {{-580, 0}, {580, 0}};  // big, small

// Set 1 starts at the upper place and alternates, set 2 at the lower one, so objects n of the two sets
// always stand at different places. The lower place stands high enough that a big object's box there stays
// clear of the big pond's lower lobe (a tap at home is never a drop).
constexpr ObjectRow kPondObjects[] = {
    // set  n  index  start         resting scale  resting point
    {1, 1, 0, {-30, 200}, 1.0f, {-755, 130}},
    {1, 2, 1, {-30, -182}, 1.0f, {-800, -65}},
    {1, 3, 2, {-30, 200}, 1.0f, {-280, -485}},
    {1, 4, 3, {-30, -182}, 1.0f, {-580, -310}},
    {1, 5, 4, {-30, 200}, 1.0f, {-520, 280}},
    {1, 6, 5, {-30, -182}, 1.0f, {-390, 40}},
    {1, 7, 6, {-30, 200}, 1.0f, {-340, -205}},
    {1, 8, 7, {-30, -182}, 1.0f, {-470, -470}},
    {2, 1, 8, {-30, -182}, 1.0f, {700, 130}},
    {2, 2, 9, {-30, 200}, 1.0f, {860, -65}},
    {2, 3, 10, {-30, -182}, 1.0f, {280, -540}},
    {2, 4, 11, {-30, 200}, 1.0f, {560, -310}},
    {2, 5, 12, {-30, -182}, 1.0f, {600, 270}},
    {2, 6, 13, {-30, 200}, 1.0f, {370, 40}},
    {2, 7, 14, {-30, -182}, 1.0f, {340, -205}},
    {2, 8, 15, {-30, 200}, 1.0f, {520, -470}},
};
static_assert(levels::rowsInTableOrder(kPondObjects));

const char* const kPondPictures[] = {"LV_%d_Sub_1_S_1_%d.png", "LV_%d_Sub_1_S_2_%d.png"};  // by set

// Object 1 of each set is shown at the start.
const int kPondFirstShown[] = {0, 8};

} // namespace

void levels::buildPonds(PlayField& g) {
    levels::appendObjectRows(g, kPondObjects);
    levels::appendPoints(g, g.targetPositions, kPondTargets);

    for (const ObjectRow& r : kPondObjects) {
        const std::string picture = levels::pictureName(kPondPictures[r.set - 1], g.mainLevel, r.n);
        auto* object = levels::addDragObject(g, picture, 1, r.set, r.n - 1);
        object->setScale(1.0f);
    }
    levels::markAllWaiting(g);
    for (int i : kPondFirstShown) levels::popIn(g.dragObjects[i], 0.3, 1.0f);
}
