// The fixed numbers of drag and drop that every level shares.
//
//   engine::Rect area = drag::dropArea(targetPositions[t - 1]);   // where a drop of tag t counts
//
// A held object floats kHeldAboveFinger units above the finger at its row's held scale and z-order
// kHeldZOrder. The drop area of a target point (x, y) is not centred on it:
// it reaches 150 to the left, 30 below and 150 above the point, and nothing to its right. Outside the shadow
// sub-levels a drop counts when the held picture's centre is in its own target's zone, or when its box
// meets the drop area and its centre is in no other target's zone (dropCounts).
#pragma once

#include "engine/geometry.h"

namespace drag {

inline constexpr float kHeldAboveFinger = 120;
inline constexpr int kHeldZOrder = 100;
inline constexpr int kSparkleZOrder = 110;
inline constexpr double kReturnSeconds = 0.2;
inline constexpr int kZOrderAfterWrongDrop = 1;
// Played with a wrong drop (not with a lost touch).
inline constexpr const char* kTryAgainSound = "TryAgain.mp3";

inline constexpr float kDropAreaLeft = 150;
inline constexpr float kDropAreaBelow = 30;
inline constexpr float kDropAreaWidth = 150;
inline constexpr float kDropAreaHeight = 180;

// Rectangle with origin (x - 150, y - 30), width 150, height 180.
engine::Rect dropArea(engine::Vec2 target);

// Whether a drop of an object with this tag counts: zoneTarget is the target whose zone holds the held
// picture's centre (0: none), inDropArea whether its box meets the drop area of its own target point.
bool dropCounts(int zoneTarget, int tag, bool inDropArea);

} // namespace drag
