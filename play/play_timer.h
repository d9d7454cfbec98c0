// The once-per-second play timer of the play scene: started by handAction, stopped at completion.
//
//   schedule([this] { updateTime(); }, kPlayTimerSeconds, kPlayTimerKey);
//   unschedule(kPlayTimerKey);
#pragma once

inline constexpr const char* kPlayTimerKey = "updateTime";
inline constexpr double kPlayTimerSeconds = 1.0;
