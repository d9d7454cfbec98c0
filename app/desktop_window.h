// The desktop window's size and fullscreen state: chosen before launch, remembered after the run.
//
//   placeDesktopWindow(config, options);   // before the engine starts: the frame size and WindowOptions, from
//                                          // placeWindow(options, loadRememberedWindow(dataDir), queryScreen())
//   ... the run ...
//   rememberWindow(dataDir, view);                                    // while the view still exists
//
// Precedence: --fullscreen (and --kiosk) fills the screen; --frame-size opens a window of that size; with neither, the
// remembered state comes back (its size no larger than the usable area), and the first time the window opens
// at the largest 16:9 size that fits 90 % of the usable area. A window is centred on the usable area. The
// remembered state lives in "window.json" in the data folder, apart from the settings:
// {"width": W, "height": H, "fullscreen": B}. A window.json that cannot be read (a folder, a FIFO, no permission),
// is damaged or is larger than kMaxWindowStateBytes counts as none, with one warning; what is not a file is never
// written over, a damaged file is written afresh at the end. A kiosk run remembers nothing (its fullscreen is not
// the player's choice).
#pragma once

#include "app/command_line.h"
#include "engine/engine.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace engine {
class View;
}

inline constexpr const char* kWindowStateFile = "window.json";
inline constexpr const char* kWindowName = "Sort & Match";  // the game's name, as a person sees it
inline constexpr const char* kWindowIcon = "icon.png";
inline constexpr std::size_t kMaxWindowStateBytes = 4096;   // a larger window.json is refused unread

struct ScreenInfo {
    int usableX = 0, usableY = 0, usableWidth = 0, usableHeight = 0;  // the desktop minus panels and docks
    int width = 0, height = 0;                                         // the whole display
};

struct RememberedWindow {
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct WindowPlacement {
    int width = 0, height = 0;  // the frame size the game sees: the screen's when fullscreen
    engine::WindowOptions window;  // with the windowed size and its centred place
};

// The largest 16:9 size (whole pixels) within 90 % of a usable area of w x h.
std::pair<int, int> defaultWindowSize(int usableWidth, int usableHeight);

// Where and how large the window opens (see above).
WindowPlacement placeWindow(const CommandLine& options, const std::optional<RememberedWindow>& remembered,
                            const ScreenInfo& screen);

// Fills config's frame size and window options for a desktop window (see above); the data folder is
// options.dataDir or the engine's default.
void placeDesktopWindow(engine::EngineConfig& config, const CommandLine& options);

// The primary display, from SDL's video subsystem (started and stopped here); nullopt when none answers.
std::optional<ScreenInfo> queryScreen();

std::optional<RememberedWindow> loadRememberedWindow(const std::filesystem::path& dataDir);
void saveRememberedWindow(const std::filesystem::path& dataDir, const RememberedWindow& state);

// Saves the view's window state: its fullscreen flag and its last windowed size. Nothing headless.
void rememberWindow(const std::filesystem::path& dataDir, const engine::View& view);
