/*
 * Chooses how the desktop window opens and stores its state for the next launch.
 * placeDesktopWindow gathers the inputs (the command line, the stored state and the primary
 * display) and copies the outcome into the engine's config. The choice itself is made in
 * placeWindow, which touches neither the disk nor SDL and depends on its arguments alone. A state
 * file or display query that gives nothing arrives there as nullopt or zeros, and a fallback takes
 * its place, so neither stops the launch.
 */
#include "app/desktop_window.h"

#include "engine/data_file.h"
#include "engine/view.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>

namespace {

constexpr double kDefaultShare = 0.9;  // of the usable area

// The size fitted into the usable area, keeping it whole and at least 1 x 1.
std::pair<int, int> clampToUsable(int w, int h, const ScreenInfo& s) {
    // A usable size of 0 means unknown and leaves that axis unlimited. The axes are cut
    // separately, so the shape may change: 3000 x 500 on a usable 1920 x 1040 becomes 1920 x 500.
    if (s.usableWidth > 0) w = std::min(w, s.usableWidth);
    if (s.usableHeight > 0) h = std::min(h, s.usableHeight);
    return {std::max(w, 1), std::max(h, 1)};
}

} // namespace

// For a usable 1920 x 1040 the limits are 1728 and 936, which hold 108 and 104 units; the smaller
// count gives 1664 x 936.
std::pair<int, int> defaultWindowSize(int usableWidth, int usableHeight) {
    const int maxW = static_cast<int>(usableWidth * kDefaultShare);
    const int maxH = static_cast<int>(usableHeight * kDefaultShare);
    // Whole pixels of 16:9: the width is a multiple of 16 so the height is exact.
    const int units = std::min(maxW / 16, maxH / 9);
    // At least one unit, so a tiny or zero area still gives 16 x 9.
    return {std::max(units, 1) * 16, std::max(units, 1) * 9};
}

WindowPlacement placeWindow(const CommandLine& options, const std::optional<RememberedWindow>& remembered,
                            const ScreenInfo& screen) {
    WindowPlacement p;
    p.window.name = kWindowName;
    p.window.icon = kWindowIcon;
    const bool forced = options.fullscreen || options.kiosk;  // a kiosk is always fullscreen
    bool fullscreen = forced;
    // Without a known usable area the size comes from the options, which hold 1920 x 1080 unless
    // the command line changed them.
    std::pair<int, int> size = screen.usableWidth > 0 && screen.usableHeight > 0
                                   ? defaultWindowSize(screen.usableWidth, screen.usableHeight)
                                   : std::pair{options.frameWidth, options.frameHeight};
    // A size given on the command line is taken as it is, without clamping, and the stored state
    // is then ignored, its fullscreen flag included.
    if (options.frameSizeGiven) {
        size = {options.frameWidth, options.frameHeight};
    } else if (remembered && !forced) {
        fullscreen = remembered->fullscreen;
        // A stored size of 0 means none was readable: the default size stays, while the stored
        // fullscreen flag still counts.
        if (remembered->width > 0 && remembered->height > 0)
            size = clampToUsable(remembered->width, remembered->height, screen);
    }
    // The windowed size is passed on even when the window opens fullscreen; only the frame size
    // below switches to the whole display.
    p.window.fullscreen = fullscreen;
    p.window.windowedWidth = size.first;
    p.window.windowedHeight = size.second;
    p.width = size.first;
    p.height = size.second;
    if (fullscreen && screen.width > 0 && screen.height > 0) {
        p.width = screen.width;
        p.height = screen.height;
    }
    if (screen.usableWidth > 0 && screen.usableHeight > 0) {  // the windowed place, centred
        // A 1664 wide window in a usable width of 1920 starts 128 pixels in. The max keeps a
        // window larger than the area at the area's top left corner instead of pushing it off the
        // edge.
        p.window.x = screen.usableX + std::max(0, (screen.usableWidth - size.first) / 2);
        p.window.y = screen.usableY + std::max(0, (screen.usableHeight - size.second) / 2);
    }
    return p;
}

void placeDesktopWindow(engine::EngineConfig& config, const CommandLine& options) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::Engine::defaultDataFolder(kGameName) : options.dataDir;
    // When no display answers, the all-zero ScreenInfo makes placeWindow skip each step that needs
    // screen measures.
    const WindowPlacement placement =
        placeWindow(options, loadRememberedWindow(dataDir), queryScreen().value_or(ScreenInfo{}));
    config.frameWidth = placement.width;
    config.frameHeight = placement.height;
    config.window = placement.window;
}

std::optional<ScreenInfo> queryScreen() {
    // SDL counts the starts of a subsystem, so the quit below undoes just this one and leaves
    // video running if something else had started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    std::optional<ScreenInfo> out;
    SDL_Rect usable{};
    SDL_DisplayMode mode{};
    // Display 0 is the primary one. Both queries must succeed, so a half-filled ScreenInfo is not
    // returned.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        out = ScreenInfo{usable.x, usable.y, usable.w, usable.h, mode.w, mode.h};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return out;
}

namespace {

void warnAboutWindowState(const std::filesystem::path& file, const std::string& what) {
    std::cerr << "warning: window state file " << file.string() << ": " << what << "\n";
}

} // namespace

std::optional<RememberedWindow> loadRememberedWindow(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kWindowStateFile;
    const engine::DataFileRead read = engine::readDataFile(file, kMaxWindowStateBytes);
    using Status = engine::DataFileRead::Status;
    // No file is the normal case at a first launch, so it gives no warning.
    if (read.status == Status::Missing) return std::nullopt;
    const char* const fallback = "; the window opens at its default size";
    if (read.status == Status::Failed) {
        warnAboutWindowState(file, "cannot be read (" + read.why + "), left as it is" + fallback);
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value. That value, the null
    // used for an oversized file, and valid JSON of another type all fail the is_object test
    // below.
    const nlohmann::json j = read.status == Status::Ok ? nlohmann::json::parse(read.content, nullptr, false)
                                                        : nlohmann::json();
    if (!j.is_object()) {
        warnAboutWindowState(file, std::string(read.status == Status::TooBig ? "too large" : "damaged") + fallback +
                                       ", and it is written afresh when the game ends");
        return std::nullopt;
    }
    RememberedWindow r;
    const auto w = j.find("width"), h = j.find("height"), f = j.find("fullscreen");
    // Width and height count only as a pair; if one is absent or not an integer, both stay 0 and
    // placeWindow keeps its default size.
    if (w != j.end() && w->is_number_integer() && h != j.end() && h->is_number_integer()) {
        r.width = std::clamp(w->get<int>(), 0, 16384);
        r.height = std::clamp(h->get<int>(), 0, 16384);
    }
    if (f != j.end() && f->is_boolean()) r.fullscreen = f->get<bool>();
    return r;
}

void saveRememberedWindow(const std::filesystem::path& dataDir, const RememberedWindow& state) {
    const std::filesystem::path file = dataDir / kWindowStateFile;
    // What is there and is not a file (a folder, a FIFO) was warned about at the start and stays.
    if (engine::holdsNonFile(file)) return;
    const nlohmann::json j = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    std::string error;
    // A failed write only warns, since losing the window state is no reason to fail the run.
    if (!engine::writeDataFileAtomically(file, j.dump() + "\n", error)) warnAboutWindowState(file, error);
}

void rememberWindow(const std::filesystem::path& dataDir, const engine::View& view) {
    if (view.isHeadless()) return;
    // The windowed size is stored even when the view is fullscreen; storing the screen's size
    // instead would lose the size to return to.
    const engine::Size windowed = view.windowedSize();
    saveRememberedWindow(dataDir, {static_cast<int>(windowed.width), static_cast<int>(windowed.height),
                                   view.isFullscreen()});
}
