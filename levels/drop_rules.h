// The words the sub-level table (levels/sub_levels.h) writes its drop rules in: the snap animation of a
// correct drop, its after-effect (placed mark and which hidden object shows next), the scale an object gets
// back after a wrong drop, and the reveals that follow a count. Only the vocabulary lives here; play/ runs
// the rules (play/drop_variants.h).
//
//   .snap = {{popTo(1.5f), jumpToSlot(250) || settleTo(1.0f), zToSlot()}},
//   .after = {kMarkPlaced, random(23, 20, 1.1f)},
//
// The rules index the play field's lists the way the level builders promise (an object with tag t and name n
// has slot entries [t-1][n]).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace drop {

// The scale of a held object, where its row gives no other.
inline constexpr float kHeldScale = 1.1f;

// Stands for "the object's own resting scale, slotScales[t-1][n]" wherever a scale is given.
inline constexpr float kRestingScale = -1.0f;

// --- Snap animations ----------------------------------------------------------------------------------------

enum class Motion : std::uint8_t {
    None,
    PopTo,           // scale-to 0.3 s to value
    SettleTo,        // ease-back-in scale-to 0.3 s to value
    SpinBy,          // rotate-by 0.3 s by value degrees
    MoveToSlot,      // move-to 0.3 s to the slot point
    JumpToSlot,      // jump-to 0.3 s to the slot point, one jump of height value
    JumpToFreeSlot,  // jump-to 0.3 s to the first free slot point, one jump of height value
    Wait,            // delay of value seconds
    ToFarAway,       // move-to of 0 s to far off screen
    ZToSlot,         // changeZOrder to the slot z, slotZOrders[t-1][n]
    ZTo,             // changeZOrder to value
};

// One step of a snap sequence: one motion, or two that run in parallel.
struct Beat {
    Motion motion = Motion::None;
    float value = 0;
    Motion with = Motion::None;
    float withValue = 0;
};

// a || b: the two motions run in parallel.
constexpr Beat operator||(Beat a, Beat b) { return {a.motion, a.value, b.motion, b.value}; }

constexpr Beat popTo(float scale) { return {Motion::PopTo, scale}; }
constexpr Beat settleTo(float scale) { return {Motion::SettleTo, scale}; }
constexpr Beat spinBy(float degrees) { return {Motion::SpinBy, degrees}; }
constexpr Beat moveToSlot() { return {Motion::MoveToSlot, 0}; }
constexpr Beat jumpToSlot(float height) { return {Motion::JumpToSlot, height}; }
constexpr Beat jumpToFreeSlot(float height) { return {Motion::JumpToFreeSlot, height}; }
constexpr Beat wait(float seconds) { return {Motion::Wait, seconds}; }
constexpr Beat toFarAway() { return {Motion::ToFarAway, 0}; }
constexpr Beat zToSlot() { return {Motion::ZToSlot, 0}; }
constexpr Beat zTo(int z) { return {Motion::ZTo, static_cast<float>(z)}; }

inline constexpr int kKeepZ = -1000;

// The snap of a correct drop: its beats in sequence, then the count. zAtOnce, when not kKeepZ, is the local
// z-order given to the object as the snap starts. No beats: the drop only counts.
struct SnapAnimation {
    std::array<Beat, 4> beats{};
    int zAtOnce = kKeepZ;
};

// --- After-effects ------------------------------------------------------------------------------------------

enum class Reveal : std::uint8_t {
    None,
    Partner,  // object p + offset, when it exists and has the placed object's tag: scale-to 0.2 s to scale
    Fixed,    // by p, from the table: scale-to 0.2 s to scale
    Random,   // random reveal over 1..upper with the stop value
};

// In a fixed reveal, placing object `placed` shows object `shown`.
struct ShownAfter {
    int placed;
    int shown;
};

struct RevealRule {
    Reveal kind = Reveal::None;
    int partnerOffset = 0;
    std::span<const ShownAfter> shown{};
    int upper = 0;  // random: range 1..upper
    int stop = 0;   // random: no further draw once placedCount reaches this
    float scale = 1.0f;  // or kRestingScale
};

constexpr RevealRule noReveal() { return {}; }
constexpr RevealRule partner(int offset) { return {Reveal::Partner, offset, {}, 0, 0, 1.0f}; }
constexpr RevealRule fixed(std::span<const ShownAfter> shown, float scale) {
    return {Reveal::Fixed, 0, shown, 0, 0, scale};
}
constexpr RevealRule random(int upper, int stop, float scale) { return {Reveal::Random, 0, {}, upper, stop, scale}; }

inline constexpr bool kMarkPlaced = true;
inline constexpr bool kKeepTag = false;
inline constexpr bool kFadeShadowFirst = true;

struct AfterEffect {
    bool markPlaced = false;       // tag set to -1
    RevealRule reveal{};
    bool fadeShadowFirst = false;  // shadowSprites[p]: delay 0.5 s, then fade-to 0.1 s to opacity 0
};

// --- Reveals that follow a count ----------------------------------------------------------------------------

// At placement count `count` the two objects are shown, `first` first.
struct PairReveal {
    int count;
    int first;
    int second;
};

// A screen swap: at placement count `atCount` each row's leaving object and its shadow shrink away, its
// arriving object and shadow grow in 0.3 s later. Rows run in order.
struct ScreenSwapRow {
    int leaving;
    int arriving;
};
struct ScreenSwap {
    int atCount = 0;
    std::span<const ScreenSwapRow> rows{};
};

} // namespace drop
