// The play scene's times: the intro before touches are handled, the once-per-second play timer (started by
// handAction, stopped at completion) and the celebration between the last count and the completion panel.
//
//   dimLayer->runAction(sequence(delay(kIntroShowSeconds), show(), delay(kIntroHoldSeconds), ...));
//   schedule([this] { updateTime(); }, kPlayTimerSeconds, kPlayTimerKey);
//   unschedule(kPlayTimerKey);
//   schedule([this] { ...; changeScene(); }, kCompletionPanelDelaySeconds, kCompletionPanelKey);
#pragma once

// The intro overlay shows after kIntroShowSeconds, stays kIntroHoldSeconds and shrinks away in
// kIntroShrinkSeconds; the listeners are installed at its end, kIntroSeconds (7.1 s) after set-up.
inline constexpr double kIntroShowSeconds = 0.8;
inline constexpr double kIntroHoldSeconds = 6.0;
inline constexpr double kIntroShrinkSeconds = 0.3;
inline constexpr double kIntroSeconds = kIntroShowSeconds + kIntroHoldSeconds + kIntroShrinkSeconds;

inline constexpr const char* kPlayTimerKey = "updateTime";
inline constexpr double kPlayTimerSeconds = 1.0;

// From the last count to changeScene: the stars' particles and the sound play meanwhile; a one-shot timer.
inline constexpr double kCompletionPanelDelaySeconds = 3.4;
inline constexpr const char* kCompletionPanelKey = "changeScene";
