// The fixed numbers of drag and drop that every level shares.
//
//   engine::Rect area = drag::dropArea(targetPositions[t - 1]);   // where a drop of tag t counts
//
// A held object floats kHeldAboveFinger units above the finger at scale kHeldScale (kHeldScaleMl2Sl3 in main
// level 2, sub-level 3) and z-order kHeldZOrder. The drop area of a target point (x, y) is not centred on it:
// it reaches 150 to the left, 30 below and 150 above the point, and nothing to its right. Outside the shadow
// sub-levels a drop counts when the finger or the held picture's centre is in its own target's zone, or when
// the picture's box meets the drop area, and in each case neither the finger nor the centre is in another
// target's zone (dropCounts): the picture floats above the finger, and a child aims with either.
#pragma once

#include "engine/geometry.h"

namespace drag {

inline constexpr float kHeldAboveFinger = 120;
inline constexpr float kHeldScale = 1.1f;
inline constexpr float kHeldScaleMl2Sl3 = 1.2f;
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

// Whether a drop of an object with this tag counts: fingerZone and centreZone are the targets whose zones
// hold the finger's point and the held picture's centre (0: none), inDropArea whether the picture's box
// meets the drop area of its own target point.
bool dropCounts(int fingerZone, int centreZone, int tag, bool inDropArea);

} // namespace drag
