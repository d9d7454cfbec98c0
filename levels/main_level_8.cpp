// Main level 8, thin and fat: thin objects (set 1, tag 1) onto the right side under the thin title, fat
// ones (set 2, tag 2) onto the left side under the fat title. Objects appear two at a time on the vertical
// centre line, objects n of the two sets at mirrored heights; the pairs after the first are shown by the
// scoring as placements are counted. Waiting objects have scale 0 only: this level leaves opacity at 255.
#include "levels/play_field.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/level_builder_util.h"

namespace {

using levels::ObjectRow;
using levels::Offset;

const Offset kCategoryTargets[] = {{580, 0}, {-580, 0}};  // the thin side, the fat side

// Resting scales are listed (0.8 for fat objects) but every object of this level is shown at scale 1.
constexpr ObjectRow kCategoryObjects[] = {
    // set  n  index  start       resting scale  resting point
    {1, 1, 0, {0, 280}, 1.0f, {310, -330}},
    {1, 2, 1, {0, -220}, 1.0f, {550, 220}},
    {1, 3, 2, {0, 180}, 1.0f, {845, -450}},
    {1, 4, 3, {0, -180}, 1.0f, {705, -480}},
    {1, 5, 4, {0, 270}, 1.0f, {540, -350}},
    {2, 1, 5, {0, -280}, 0.8f, {-300, -330}},
    {2, 2, 6, {0, 220}, 0.8f, {-550, 220}},
    {2, 3, 7, {0, -180}, 0.8f, {-750, -450}},
    {2, 4, 8, {0, 180}, 0.8f, {-760, -120}},
    {2, 5, 9, {0, -270}, 0.8f, {-530, -350}},
};
static_assert(levels::rowsInTableOrder(kCategoryObjects));

const char* const kCategoryPictures[] = {"LV_%d_Sub_1_S_1_%d.png", "LV_%d_Sub_1_S_2_%d.png"};  // by set

// Object 1 of each set is shown at the start.
const int kCategoryFirstShown[] = {0, 5};

void buildCategories(PlayField& g) {
    levels::appendObjectRows(g, kCategoryObjects);
    levels::appendPoints(g, g.targetPositions, kCategoryTargets);

    // The titles stand above the two target points, at the same x.
    levels::addDecor(g, "thin_title.png", {580, 500}, 0);
    levels::addDecor(g, "fat_title.png", {-580, 500}, 0);

    for (const ObjectRow& r : kCategoryObjects) {
        auto* object = levels::addDragObject(g, levels::pictureName(kCategoryPictures[r.set - 1], g.mainLevel, r.n), 1,
                                             r.set, r.n - 1);
        object->setScale(1.0f);
    }
    for (engine::Sprite* object : g.dragObjects) object->setScale(0);
    for (int i : kCategoryFirstShown) levels::growIn(g.dragObjects[i], 0.3, 1.0f);
}

} // namespace

void PlayField::createMainLevel8() {
    if (subLevel == 1) buildCategories(*this);
}
