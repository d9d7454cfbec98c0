// The game's run: the engine, the entry hook, launch, then frames until the script, the bot or the player is
// done. main() parses the command line and calls runGame.
//
//   CommandLineResult parsed = parseCommandLine(args);
//   return runGame(parsed.options, "/usr/games/sortmatch");   // the executable: assets/ beside it by default
//
// Every platform runs the same frame (runGameFrames: the feed, the platform's events through the kiosk's filter,
// the director's steps, drawing where the platform draws, the frame log); the platform drives and paces it
// (engine/platform.h). Headless: time advances only when the script or the bot asks for a frame, one interval a
// frame, nothing drawn; without either the game launches and ends at once. In a window the frames run in real
// time (each advances the director by the real time since the last, at most 0.1 s a step; 60 frames a second)
// with the script or bot fed once a frame, until the app ends, the window closes or the script ends. Every step
// is followed by ads::update with the director's time.
// With --kiosk the window is fullscreen and its close goes to the grown-up's gate (screens/kiosk.h).
// SORTMATCH_FRAME_LOG=FILE makes a window run log each frame's duration and scene (for the benchmarks).
//
// Before anything starts, a --script that is not a readable file or an asset folder that is not a readable folder
// ends the run with a message and kBadCommandLineExit; an asset folder without the music and the strips is
// warned about once.
// Exit status: 0 done; kRunFailedExit when a script line could not be carried out, no window could be opened,
// or the bot got stuck (the bot's own code); kMissingAssetsExit with --strict-assets when any asset was missing;
// 128 + N when signal N (SIGTERM, SIGINT) ended the run, at the next frame or script line (engine/stop_signals.h).
#pragma once

#include "app/command_line.h"
#include "app/start_target.h"
#include "engine/engine.h"

#include <filesystem>
#include <functional>

inline constexpr int kRunFailedExit = 1;
inline constexpr int kMissingAssetsExit = 3;
// The bot gives up after this much game time.
inline constexpr double kAutoplayTimeLimitSeconds = 4 * 60 * 60;

// target: the start rules (app/start_target.h), the build's own unless a test asks for another's.
int runGame(const CommandLine& options, const std::filesystem::path& executable,
            StartTarget target = kBuildTarget);

class AppShell;

// What feeds input before each due frame: the script, the bot, the page's driver, or nothing. Returns false
// when it has finished, which ends the frames.
using FrameFeed = std::function<bool()>;

// The pieces runGame is made of, for a platform whose frames run after main has returned (the browser page,
// whose frame callback runs one frame at a time):
//   engine::Engine eng(engineConfigFor(options, "/sortmatch"));   // assets/ beside the executable by default
//   launchGame(options);          // ad bridge hooks, the entry hook, --start's first scene, launch
//   runGameFrames(*appShell(), feed, frameEnded, [](bool closed) { ... });   // the game's frames
engine::EngineConfig engineConfigFor(const CommandLine& options, const std::filesystem::path& executable);
void launchGame(const CommandLine& options);
// The game's frames as the platform drives them, until the app or window closes (finished(true)) or the feed
// ends (finished(false)); frameEnded (may be empty) after each due frame is drawn. Blocking platforms return
// after finished; the browser returns at once and calls finished from its last frame.
void runGameFrames(AppShell& app, FrameFeed feed, std::function<void()> frameEnded,
                   std::function<void(bool closed)> finished);
