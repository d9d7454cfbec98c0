// The per-level variants of a drop, as data tables: the snap animation of a correct drop, its after-effects
// (placed mark and which hidden object is shown next), and the scale an object gets back after a wrong drop.
//
//   const drop::SnapAnimation& snap = drop::snapAnimationFor(scene.mainLevel, scene.subLevel);
//   object->runAction(drop::buildSnap(scene, p, snap));          // ends with scene.addScore()
//   drop::runAfterEffect(scene, p, drop::afterEffectFor(scene.mainLevel, scene.subLevel));
//   drop::restoreScaleAfterWrongDrop(scene, p, drop::wrongDropScaleFor(scene.mainLevel, scene.subLevel));
//
// Every lookup takes the main level and sub-level; a row with sub-level kAnySub covers every sub-level of its
// main level. The functions work on the public members of GamePlay and index its lists the way the level
// builders promise (an object with tag t and name n has slot entries [t-1][n]).
#pragma once

#include "engine/actions.h"
#include "engine/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class GamePlay;

namespace drop {

inline constexpr int kAnySub = 0;

// Where main level 1 sends a placed object: far off screen.
inline constexpr engine::Vec2 kFarAway{5000000.0f, 5e10f};

// Every timed step of a snap animation lasts this long.
inline constexpr double kSnapStepSeconds = 0.3;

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
    ToFarAway,       // move-to of 0 s to kFarAway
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

// The snap of a correct drop: its beats in sequence, then addScore. zAtOnce, when not kKeepZ, is the local
// z-order given to the object as the snap starts.
struct SnapAnimation {
    int ml = 0;
    int sl = kAnySub;
    std::array<Beat, 4> beats{};
    int zAtOnce = kKeepZ;
};

// The row for the level; one that only counts (no beats) for a level without a row.
const SnapAnimation& snapAnimationFor(int ml, int sl);

// The sequence for dragObjects[p] (read before its tag changes): the beats, then a call to scene.addScore().
engine::ActionPtr buildSnap(GamePlay& scene, int p, const SnapAnimation& snap);

// The destination of ML 7, SL 1: the first of slotPositions[t-1][0..4] on which no object stands exactly,
// otherwise the object's own slot point slotPositions[t-1][n].
engine::Vec2 firstFreeSlot(const GamePlay& scene, int t, int n);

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
    int ml = 0;
    int sl = kAnySub;
    bool markPlaced = false;       // tag set to -1
    RevealRule reveal{};
    bool fadeShadowFirst = false;  // shadowSprites[p]: delay 0.5 s, then fade-to 0.1 s to opacity 0
};

const AfterEffect& afterEffectFor(int ml, int sl);

// Runs the after-effect for dragObjects[p], right after its snap has been started.
void runAfterEffect(GamePlay& scene, int p, const AfterEffect& effect);

// The random reveal: draws i = draw(1, upper) until dragObjects[i] is a candidate (tag not -1, opacity not
// 255); gives up without a reveal after a miss once placedCount >= stop or when no candidate is left in
// 1..upper. Returns the index to reveal or -1. draw defaults to the scene's getRandom.
using Draw = std::function<int(int, int)>;
int chooseRandomReveal(GamePlay& scene, int upper, int stop, const Draw& draw = {});

// Reveals object i into the home the placed object p has just left: opacity 255, placed at startPositions[p]
// (copied into startPositions[i]), ease-back-out scale-to 0.2 s to scale (or its resting scale).
void revealInto(GamePlay& scene, int i, int p, float scale);

// The object's name read as an integer n (text that is not a number reads as 0).
int nameNumber(const GamePlay& scene, int index);

// slotScales[t-1][n] of an object by its own tag and name; 1.0 when the object has no such entry.
float restingScaleOf(const GamePlay& scene, int index);

// --- Wrong drops --------------------------------------------------------------------------------------------

// scale kRestingScale: a scale-to of 0 s to slotScales[t-1][n]; otherwise the scale is set at once.
struct WrongDropScale {
    int ml = 0;
    int sl = kAnySub;
    float scale = 1.0f;
};

const WrongDropScale& wrongDropScaleFor(int ml, int sl);

void restoreScaleAfterWrongDrop(GamePlay& scene, int p, const WrongDropScale& rule);

} // namespace drop
