/*
 * Holds the rules of play as one compile-time table, a row for each sub-level, and answers
 * questions about it. A row joins the instruction, the sounds and the builder function with the
 * data for what follows a drop: the snap animation, the tag change and which waiting objects
 * appear next. Rules that several rows share are named constants above the table. Object numbers
 * in the reveal and swap tables are positions in the dragObjects list the row's builder fills, so
 * reordering a builder's objects means changing the numbers here too. The lookups at the end scan
 * the table directly and keep no state; the counts and ranges among them rely on the row order
 * that a static_assert checks.
 */
#include "levels/sub_levels.h"

#include "levels/builders.h"

#include <algorithm>

namespace levels {

namespace {

using namespace drop;

// --- The rules some rows share --------------------------------------------------------------------------------

// Main level 1: the placed object pops, settles to nothing and goes far off screen.
constexpr SnapAnimation kIntoHole{{popTo(1.5f), settleTo(0.0f), wait(0.1f), toFarAway()}};
// Main levels 4 to 8: the object moves onto its slot.
constexpr SnapAnimation kOntoSlot{{moveToSlot() || settleTo(1.0f), zTo(0)}};
// The shadow sub-levels: the object spins onto its shadow.
constexpr SnapAnimation kSpinOntoShadow{{popTo(1.5f) || spinBy(720), settleTo(1.0f), zTo(0)}};

// Shared by 3.1 and 3.2, so a change here is heard in both the basket and the shadow sub-level.
constexpr std::array<const char*, 4> kFruitsAndVegetables{"Fruits.mp3", "Vegetables.mp3", "", ""};
// Shared by 4.1 and 4.2. The order follows the sets of main level 4's builders: animals are set 1
// and birds set 2, so swapping the sets there means swapping these entries.
constexpr std::array<const char*, 4> kAnimalsAndBirds{"animal.mp3", "bird.mp3", "", ""};

// 2.1: placing object 0 shows object 1, and so on.
constexpr ShownAfter kTraysShown[] = {{0, 1}, {1, 4}, {2, 3}};
// 2.2.
constexpr ShownAfter kSlideShown[] = {{0, 2}, {4, 3}, {6, 7}, {10, 9}, {12, 11}};

// 3.2, after the ninth placement: i = 0..4 leaves and i + 13 arrives, then j + 9 leaves and j + 5 arrives
// (j = 0..3).
constexpr ScreenSwapRow kFruitShadowsSecondScreen[] = {
    {0, 13}, {1, 14}, {2, 15}, {3, 16}, {4, 17}, {9, 5}, {10, 6}, {11, 7}, {12, 8},
};

// 5.1 and 8.1, the pair levels: at every second count the next pair shows, the left one first.
constexpr PairReveal kPondPairs[] = {
    {2, 1, 9}, {4, 2, 10}, {6, 3, 11}, {8, 4, 12}, {10, 5, 13}, {12, 6, 14}, {14, 7, 15},
};
// Each row is a placement count and the two object indexes shown at it. Set 2 begins at index 5 in
// 8.1, so the partners are five apart: at count 2, objects 1 and 6 join the play, the second of
// each set. Objects 0 and 5 are shown by the builder, and the four rows cover the other eight, so
// count 10 needs no row.
constexpr PairReveal kCategoryPairs[] = {{2, 1, 6}, {4, 2, 7}, {6, 3, 8}, {8, 4, 9}};

// --- The rows -------------------------------------------------------------------------------------------------

constexpr SubLevelSpec kSubLevels[] = {
    {.id = {1, 1}, .background = {1, 1},
     .instruction = "Hey kids ! drag & drop shapes into the similar hole...",
     .instructionVoice = "instruction_1.mp3",
     .words = {"circle.mp3", "square.mp3", "", ""},
     .build = buildCirclesAndSquares, .objects = 16, .targets = 2,
     .snap = kIntoHole, .after = {kKeepTag, partner(4)}},
    {.id = {1, 2}, .background = {1, 2},
     .instruction = "Hey kids ! drag & drop shapes into the similar hole...",
     .instructionVoice = "instruction_1.mp3",
     .words = {"circle.mp3", "triangle.mp3", "square.mp3", ""},
     .build = buildThreeShapes, .objects = 15, .targets = 3,
     .snap = kIntoHole, .after = {kKeepTag, partner(3)}},
    {.id = {1, 3}, .background = {1, 2},
     .instruction = "Hey kids ! drag & drop objects into the similar hole...",
     .instructionVoice = "instruction_1_1.mp3",
     .words = {"Circle_Object.mp3", "Triangle_Object.mp3", "Square_Object.mp3", ""},
     .build = buildThreeShapeObjects, .objects = 15, .targets = 3,
     .snap = kIntoHole, .after = {kKeepTag, partner(3)}},
    {.id = {1, 4}, .background = {1, 4},
     .instruction = "Hey kids ! drag & drop shapes into the similar hole...",
     .instructionVoice = "instruction_1.mp3",
     .words = {"dimond.mp3", "ovel.mp3", "hexagone.mp3", "rectangle.mp3"},
     .build = buildFourShapes, .objects = 12, .targets = 4,
     .snap = kIntoHole, .after = {kKeepTag, noReveal()}},
    {.id = {1, 5}, .background = {1, 4},
     .instruction = "Hey kids ! drag & drop objects into the similar hole...",
     .instructionVoice = "instruction_1_1.mp3",
     .words = {"Diamond_Object.mp3", "Oval_Object.mp3", "Hexagon_Object.mp3", "Rectangle_Object.mp3"},
     .build = buildFourShapeObjects, .objects = 12, .targets = 4,
     .snap = kIntoHole, .after = {kKeepTag, noReveal()}},

    {.id = {2, 1}, .background = {2, 1},
     .instruction = "Hey kids ! drag & drop objects into the similar color tray...",
     .instructionVoice = "instruction_2.mp3",
     .words = {"Red_Color.mp3", "Purple_Color.mp3", "Yellow_Color.mp3", ""},
     .build = buildColourTrays, .objects = 15, .targets = 3,
     .hand = HandTarget::SecondTarget,
     .snap = {{popTo(1.5f), jumpToSlot(250) || settleTo(1.0f), zToSlot()}},
     .after = {kMarkPlaced, fixed(kTraysShown, 1.0f)}},
    {.id = {2, 2}, .background = {2, 2},
     .instruction = "Hey kids ! sort the objects from slide to same color area...",
     .instructionVoice = "instruction_2_1.mp3",
     .words = {"Blue_Color.mp3", "Blue_Color.mp3", "Yellow_Color.mp3", "Yellow_Color.mp3"},
     .build = buildSlideAreas, .objects = 18, .targets = 4,
     .snap = {{moveToSlot() || settleTo(0.9f), zToSlot()}},
     .after = {kMarkPlaced, fixed(kSlideShown, kRestingScale)},
     .wrongDropScale = kRestingScale},
    {.id = {2, 3}, .background = {2, 3},
     .instruction = "Hey kids ! drag & drop objects onto the similar color dog...",
     .instructionVoice = "instruction_2_2.mp3",
     .words = {"Purple_Color.mp3", "Yellow_Color.mp3", "", ""},
     .build = buildColourDogs, .objects = 24, .targets = 2,
     .heldScale = 1.2f,
     .snap = {{popTo(1.5f), moveToSlot() || settleTo(1.0f)}, 0},
     .after = {kMarkPlaced, random(23, 20, 1.1f)},
     .wrongDropScale = 1.1f},

    {.id = {3, 1}, .background = {3, 1},
     .instruction = "Hey kids ! put the fruits and vegetables into their respective basket...",
     .instructionVoice = "instruction_3_1.mp3",
     .words = kFruitsAndVegetables,
     .build = buildBaskets, .objects = 20, .targets = 2,
     .snap = {{jumpToSlot(100) || settleTo(0.9f), zToSlot()}},
     .after = {kMarkPlaced, random(19, 15, kRestingScale)},
     .wrongDropScale = kRestingScale},
    {.id = {3, 2}, .background = {3, 2},
     .instruction = "Hey kids ! drag & drop fruits and vegetables into their respective shadow...",
     .instructionVoice = "instruction_3_2.mp3",
     .words = kFruitsAndVegetables,
     .build = buildFruitShadows, .objects = 18, .targets = 2,
     .shadows = true, .hand = HandTarget::FirstSlot,
     .snap = kSpinOntoShadow, .after = {kMarkPlaced, noReveal()},
     .screenSwap = {9, kFruitShadowsSecondScreen}},

    {.id = {4, 1}, .background = {4, 1},
     .instruction = "Hey kids ! pick birds and animals & arrange them in sky or land...",
     .instructionVoice = "instruction_4_1.mp3",
     .words = kAnimalsAndBirds,
     .build = buildSkyOrLand, .objects = 12, .targets = 2,
     .snap = kOntoSlot, .after = {kMarkPlaced, random(11, 8, kRestingScale)},
     .wrongDropScale = kRestingScale},
    {.id = {4, 2}, .background = {4, 2},
     .instruction = "Hey kids ! drag & drop birds and animals into their respective shadow...",
     .instructionVoice = "instruction_4_2.mp3",
     .words = kAnimalsAndBirds,
     .build = buildAnimalShadows, .objects = 14, .targets = 2,
     .shadows = true, .hand = HandTarget::FirstSlot,
     .snap = kSpinOntoShadow, .after = {kMarkPlaced, random(13, 10, kRestingScale), kFadeShadowFirst},
     .wrongDropScale = kRestingScale},

    {.id = {5, 1}, .background = {5, 1},
     .instruction = "Hey kids ! drag & drop objects into their respective size pond...",
     .instructionVoice = "instruction_5.mp3",
     .words = {"BigObject.mp3", "smallobject.mp3", "", ""},
     .build = buildPonds, .objects = 16, .targets = 2,
     .snap = kOntoSlot, .after = {kMarkPlaced, noReveal()},
     .pairReveals = kPondPairs},

    {.id = {6, 1}, .background = {6, 1},
     .instruction = "Hey kids ! drag & drop vehicle into their respective place...",
     .instructionVoice = "instruction_6.mp3",
     .words = {"roadvehicles.mp3", "airvehicles.mp3", "", ""},
     .build = buildVehicles, .objects = 12, .targets = 2,
     .snap = kOntoSlot, .after = {kMarkPlaced, random(11, 8, kRestingScale)},
     .wrongDropScale = kRestingScale},

    {.id = {7, 1}, .background = {7, 1},
     .instruction = "Hey kids ! drag & drop objects into their respective place...",
     .instructionVoice = "instruction_7_1.mp3",
     .build = buildTrolley, .objects = 10, .targets = 2,
     .snap = {{jumpToFreeSlot(100) || settleTo(0.9f), zTo(0)}},
     .after = {kMarkPlaced, noReveal()}},
    {.id = {7, 2}, .background = {7, 2},
     .instruction = "Hey kids ! drag & drop objects into shelf...",
     .instructionVoice = "instruction_7_2.mp3",
     .build = buildShelf, .objects = 8, .targets = 2,
     .snap = {{moveToSlot() || settleTo(1.0f), zTo(1)}},
     .after = {kMarkPlaced, random(7, 5, kRestingScale)},
     .wrongDropScale = kRestingScale},

    {.id = {8, 1}, .background = {8, 1},
     .instruction = "Hey kids ! drag & drop objects into their respective category...",
     .instructionVoice = "instruction_8.mp3",
     .build = buildCategories, .objects = 10, .targets = 2,
     .snap = kOntoSlot, .after = {kMarkPlaced, noReveal()},
     .pairReveals = kCategoryPairs},
};

// The rows run in play order: main levels from 1 without a gap, sub-levels from 1 within each, and a reused
// background is an earlier sub-level's of the same main level.
constexpr bool inPlayOrder() {
    // No row has the id 0.0; starting there lets 1.1 pass as the first sub-level of the next main
    // level, without a special case for the first row.
    SubLevelId previous{0, 0};
    for (const SubLevelSpec& row : kSubLevels) {
        // Two steps are accepted: the next sub-level of the same main level, as from 1.4 to 1.5,
        // or sub-level 1 of the next main level, as from 1.5 to 2.1. A repeated id, a skipped
        // number or a swapped pair of rows matches neither.
        const bool next = (row.id.main == previous.main && row.id.sub == previous.sub + 1) ||
                          (row.id.main == previous.main + 1 && row.id.sub == 1);
        // Equality is allowed because a row normally names its own background. Row 1.3 passes with
        // background 1.2, since 2 lies between 1 and 3; a later sub-level's or another main
        // level's background fails.
        const bool ownOrEarlier = row.background.main == row.id.main && row.background.sub >= 1 &&
                                  row.background.sub <= row.id.sub;
        // One bad row decides the result, which then stops the build at the static_assert below.
        if (!next || !ownOrEarlier) return false;
        // The step is measured from the row just accepted, so the order is checked between
        // neighbours only, which is enough to prove it for the whole table.
        previous = row.id;
    }
    return true;
}
// A misplaced row is a compile error and not a wrong count at run time. mainLevelCount and
// subLevelRanges depend on this order.
static_assert(inPlayOrder());

} // namespace

// Returns null for an id without a row, so callers must check before using the result. A found
// pointer refers to the static table and stays valid for the whole run.
const SubLevelSpec* findSubLevel(SubLevelId id) {
    // The loop variable must be a reference: with a copy, the address returned below would dangle.
    for (const SubLevelSpec& row : kSubLevels)
        if (row.id == id) return &row;
    return nullptr;
}

// The span views the static table without copying it, in play order, and can be kept for as long
// as the program runs.
std::span<const SubLevelSpec> allSubLevels() { return kSubLevels; }

// Gives 0 for a main level without rows. As sub-levels run from 1 without a gap, the count is also
// the number of the last sub-level: 5 for main level 1, 3 for main level 2.
int subLevelCount(int mainLevel) {
    return static_cast<int>(std::count_if(std::begin(kSubLevels), std::end(kSubLevels),
                                          [&](const SubLevelSpec& row) { return row.id.main == mainLevel; }));
}

// Reads the main level of the last row, here 8. This equals the count only because main levels
// start at 1, have no gap and stand in rising order.
int mainLevelCount() { return std::end(kSubLevels)[-1].id.main; }

// Builds one entry per main level, separated by commas. Main level 1 gives the texts of 1.1 and
// 1.5 joined by a hyphen; main level 5, with a single sub-level, gives the text of 5.1 alone.
std::string subLevelRanges() {
    std::string out;
    for (int ml = 1; ml <= mainLevelCount(); ++ml) {
        const int count = subLevelCount(ml);
        // Nothing has been written before the first entry, so the separator comes only between
        // entries.
        if (!out.empty()) out.append(", ");
        out.append(SubLevelId{ml, 1}.text());
        // The count serves as the number of the last sub-level here.
        if (count > 1) out.append("-").append(SubLevelId{ml, count}.text());
    }
    return out;
}

// Several ids can give the same file name: 1.2 and 1.3 both give level_1_sub_2.png, because row
// 1.3 reuses the earlier background.
std::string backgroundPicture(SubLevelId id) {
    const SubLevelSpec* row = findSubLevel(id);
    // An id without a row falls back to its own numbers, so 9.1 gives level_9_sub_1.png. The name
    // is only put together here; whether such a picture exists is not checked.
    const SubLevelId shown = row ? row->background : id;
    return "level_" + std::to_string(shown.main) + "_sub_" + std::to_string(shown.sub) + ".png";
}

} // namespace levels
