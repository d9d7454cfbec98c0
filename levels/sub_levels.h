// The sub-levels: one row each, in play order, holding everything that makes a sub-level what it is. The
// counts, the command line's list, the bot's plan, the zones' lookup, the background and the play scene's
// rules all read these rows; adding or tuning a sub-level is a change to its row (and its builder).
//
//   const levels::SubLevelSpec* row = levels::findSubLevel({2, 3});   // null: no such sub-level
//   for (const levels::SubLevelSpec& row : levels::allSubLevels()) ...  // 1.1, 1.2, ..., 8.1
//   levels::subLevelCount(1);                                        // 5
//
// A row's builder lays out its objects, targets and slots on a PlayField (levels/builders.h); its drop rules
// are written in the words of levels/drop_rules.h and run by play/.
#pragma once

#include "levels/drop_rules.h"

#include <array>
#include <span>
#include <string>

class PlayField;

namespace levels {

// A sub-level's name: main level and sub-level, written "ML.SL".
struct SubLevelId {
    int main = 0;
    int sub = 0;

    friend constexpr bool operator==(SubLevelId, SubLevelId) = default;
    std::string text() const { return std::to_string(main) + "." + std::to_string(sub); }
};

using Builder = void (*)(PlayField&);

// Where the tutorial hand shows the first object going.
enum class HandTarget : unsigned char {
    FirstTarget,   // targetPositions[0]
    SecondTarget,  // targetPositions[1]
    FirstSlot,     // slotPositions[0][0]: the first object's own shadow
};

struct SubLevelSpec {
    SubLevelId id;
    // The sub-level whose background picture (and so whose holes, trays and zones) it shows: its own id, or
    // an earlier sub-level's that it reuses.
    SubLevelId background;
    const char* instruction = "";       // the sentence in the intro's bubble
    const char* instructionVoice = "";  // spoken once the bubble has popped up
    // Spoken on a correct drop, by the object's tag 1..4; "" says nothing.
    std::array<const char*, 4> words{"", "", "", ""};
    Builder build = nullptr;
    int objects = 0;  // the drag objects the builder lays out (hidden and waiting ones too)
    int targets = 0;  // the target points it lays out (object tags run 1..targets)
    // Each object goes onto its own shadow (no zones, no markers) instead of a target.
    bool shadows = false;
    float heldScale = drop::kHeldScale;  // the scale of the object while it is held
    HandTarget hand = HandTarget::FirstTarget;
    drop::SnapAnimation snap{};
    drop::AfterEffect after{};
    // The scale an object gets back after a wrong drop (drop::kRestingScale: its own resting scale).
    float wrongDropScale = 1.0f;
    // Objects shown at given counts.
    std::span<const drop::PairReveal> pairReveals{};
    drop::ScreenSwap screenSwap{};  // atCount 0: none
};

// The row of a sub-level; null when there is no such sub-level.
const SubLevelSpec* findSubLevel(SubLevelId id);

// Every row, in play order.
std::span<const SubLevelSpec> allSubLevels();

// --- Derived from the rows ----------------------------------------------------------------------------------

// The number of sub-levels of a main level; 0 for a main level that has none.
int subLevelCount(int mainLevel);

// The highest main level.
int mainLevelCount();

// The sub-levels as ranges by main level: "1.1-1.5, 2.1-2.3, ..., 5.1, ...".
std::string subLevelRanges();

// The background picture a sub-level shows: "level_ML_sub_S.png" of the sub-level whose background it
// reuses (of the id itself when there is no such sub-level).
std::string backgroundPicture(SubLevelId id);

} // namespace levels
