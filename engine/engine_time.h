// Engine time is seconds in double precision, advanced by whole frames. Wherever accumulated frame times are
// compared with a duration or an interval, kTimeEpsilon is the slack, so 30 frames of 1/60 s finish a 0.5 s
// tween on frame 30, 60 frames make a 1 s timer interval, and a half-length fade swaps on its middle frame.
//
//   if (elapsed >= duration - kTimeEpsilon) finish();
#pragma once

namespace engine {

inline constexpr double kTimeEpsilon = 1e-6;

} // namespace engine
