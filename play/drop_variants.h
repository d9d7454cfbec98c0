// Runs the drop rules a sub-level's row states (levels/sub_levels.h, in the words of levels/drop_rules.h):
// the snap animation of a correct drop, its after-effects (placed mark and which hidden object is shown
// next), and the scale an object gets back after a wrong drop.
//
//   const levels::SubLevelSpec& row = *scene.spec;
//   object->runAction(drop::buildSnap(scene, p, row.snap));          // ends with scene.addScore()
//   drop::runAfterEffect(scene, p, row.after);
//   drop::restoreScaleAfterWrongDrop(scene, p, row.wrongDropScale);
//
// The functions work on the public members of GamePlay and index its lists the way the level builders
// promise (an object with tag t and name n has slot entries [t-1][n]).
#pragma once

#include "engine/actions.h"
#include "engine/geometry.h"
#include "levels/drop_rules.h"

#include <functional>

class GamePlay;

namespace drop {

// Where main level 1 sends a placed object: far off screen.
inline constexpr engine::Vec2 kFarAway{5000000.0f, 5e10f};

// Every timed step of a snap animation lasts this long.
inline constexpr double kSnapStepSeconds = 0.3;

// The sequence for dragObjects[p] (read before its tag changes): the beats, then a call to scene.addScore().
engine::ActionPtr buildSnap(GamePlay& scene, int p, const SnapAnimation& snap);

// The destination of a jumpToFreeSlot beat: the first of slotPositions[t-1][0..4] on which no object stands exactly,
// otherwise the object's own slot point slotPositions[t-1][n].
engine::Vec2 firstFreeSlot(const GamePlay& scene, int t, int n);

// --- After-effects ------------------------------------------------------------------------------------------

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
void restoreScaleAfterWrongDrop(GamePlay& scene, int p, float scale);

} // namespace drop
