// The four process-wide variables. They live for the whole process and are not persisted: every cold start
// begins at main level 1, sub-level 1.
//
//   MainLevel  1..8, set by the level select.
//   SubLevel   1..count while a sub-level is played; count + 1 after the last one is completed (the counts
//              are levels/sub_levels.h's).
//   CurScreen  1 title, 2 level select, 3 play (written by the scenes; read by the state dump).
//   isBigScreen 1 when the screen is wider than 1.78 : 1, decided once at launch.
#pragma once

// The values of CurScreen.
inline constexpr int kTitleScreen = 1;
inline constexpr int kLevelSelectScreen = 2;
inline constexpr int kPlayScreen = 3;

extern int MainLevel;
extern int SubLevel;
extern int CurScreen;
extern int isBigScreen;

// Resets the four variables to their start values (a cold start; used by tests).
void resetGlobals();
