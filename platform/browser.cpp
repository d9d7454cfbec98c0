// The browser side of the platform seam: the page (web/index.html) starts this with its command line; the
// game's frames are the same as elsewhere (runGameFrames), driven one at a time by the browser's frame callback
// (the engine's browser platform, engine/platform_browser.cpp); nothing here blocks.
//
//   sortmatch.js  --frame-size 1280x720  [--page-driver]  [any other game option]
//
// The page's name (SORTMATCH_WEB_NAME) is the window's, so the tab keeps it. The asset pack is preloaded at
// /assets; the settings live in /data, a folder kept in the browser's storage
// (pre.js mounts it and reads it back before main; each change of a setting is written back). The page calls
// the platform functions below for what the browser tells it: the Back gesture, the tab hidden and shown.
// With --page-driver (the page's test flag) the page may also run driver script lines and read the state dump;
// without it those functions refuse.
#include "app/app_shell.h"
#include "app/command_line.h"
#include "app/driver_input.h"
#include "app/driver_script.h"
#include "app/game_dump.h"
#include "app/run_loop.h"
#include "ads/ads.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "engine/view.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPageDriverFlag = "--page-driver";
constexpr std::size_t kWorkSamples = 120;

struct Page {
    std::unique_ptr<engine::Engine> engine;
    bool driverEnabled = false;
    std::unique_ptr<ScriptRunner> runner;
    std::string driverError;
    std::map<std::string, bool> savedSettings;
    double frameStart = 0;  // milliseconds, when the work of the frame under way began
    std::array<double, kWorkSamples> workMs{};
    std::size_t workCount = 0;
    std::string reply;  // the text handed back to the page by the last call that returns one
};

Page& page() {
    static Page p;
    return p;
}

engine::Director& director() { return page().engine->director(); }

bool running() { return page().engine && appShell(); }

// Writes /data back to the browser's storage when a setting changed since the last write.
void saveSettingsWhenChanged() {
    Page& p = page();
    const auto& now = p.engine->store().all();
    if (now == p.savedSettings) return;
    p.savedSettings = now;
    EM_ASM({ Module.sortmatchSaveData(); });
}

// The frames have ended (the app closed): settings saved, the game and the engine torn down.
void shutDown() {
    Page& p = page();
    saveSettingsWhenChanged();
    p.runner.reset();
    director().reset();
    destroyAppShell();
    ads::setClock({});
    ads::setViewGeometry({});
    p.engine.reset();
    EM_ASM({ if (Module.sortmatchEnded) Module.sortmatchEnded(); });
}

// Before each due frame: the page driver's next line (lines the page gave while none were running start here).
// The frames never end by the feed: only the app's end or its window closing ends them.
bool beforeFrame() {
    Page& p = page();
    p.frameStart = emscripten_get_now();
    if (p.runner && !p.runner->beforeFrame()) {
        if (p.runner->failed()) {
            p.driverError = p.runner->error();
            std::cerr << "sortmatch: " << p.driverError << "\n";
        }
        p.runner.reset();
    }
    return true;
}

// After each due frame is drawn: its work time (driver line, step, draw and present), and the settings written
// back when they changed.
void frameEnded() {
    Page& p = page();
    p.workMs[p.workCount++ % kWorkSamples] = emscripten_get_now() - p.frameStart;
    saveSettingsWhenChanged();
}

const char* reply(std::string text) {
    page().reply = std::move(text);
    return page().reply.c_str();
}

} // namespace

extern "C" {

// The browser's Back gesture: the device's Back key.
EMSCRIPTEN_KEEPALIVE void sortmatch_back() {
    if (running()) sendKey("back");
}

// The tab was hidden (1) or shown again (0). Called at once from the page's visibility handler: a hidden tab
// gets no frame callbacks, so waiting for the next frame would leave the music playing.
EMSCRIPTEN_KEEPALIVE void sortmatch_visibility(int hidden) {
    if (!running()) return;
    if (hidden) {
        sendBackground();
    } else {
        appShell()->restartFrameClock();  // the hidden time is not owed as frames
        sendForeground();
    }
}

// Page driver (only with --page-driver). Runs driver script lines (newline-separated) from the next frame on,
// replacing any still running; returns 1, or 0 when a line cannot be read (sortmatch_page_error says why).
EMSCRIPTEN_KEEPALIVE int sortmatch_page_run(const char* lines) {
    Page& p = page();
    if (!p.driverEnabled || !running()) return 0;
    std::istringstream in(lines ? lines : "");
    std::optional<DriverScript> script = DriverScript::parse(in, "page", p.driverError);
    if (!script) return 0;
    p.driverError.clear();
    p.runner = std::make_unique<ScriptRunner>(std::move(*script));
    return 1;
}

// 1 while lines given to sortmatch_page_run are still being carried out.
EMSCRIPTEN_KEEPALIVE int sortmatch_page_busy() {
    const Page& p = page();
    return p.driverEnabled && p.runner ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* sortmatch_page_error() { return reply(page().driverError); }

// The state dump as JSON text; "{}" without the driver.
EMSCRIPTEN_KEEPALIVE const char* sortmatch_page_dump() {
    if (!page().driverEnabled || !running()) return reply("{}");
    return reply(makeStateDump().dump());
}

// Where a design point of the running scene is on the page, in CSS pixels from the canvas's top left:
// "[x, y]" as JSON; "[]" without the driver.
EMSCRIPTEN_KEEPALIVE const char* sortmatch_page_point(double x, double y) {
    if (!page().driverEnabled || !running() || !director().view()) return reply("[]");
    const engine::Vec2 px = director().sceneToWindow({static_cast<float>(x), static_cast<float>(y)});
    char text[64];
    std::snprintf(text, sizeof text, "[%.2f, %.2f]", px.x, px.y);
    return reply(text);
}

// The mean time in milliseconds of the last frames' work (events excluded: step, draw and present); 0 without
// the driver or before the first frame.
EMSCRIPTEN_KEEPALIVE double sortmatch_page_frame_ms() {
    const Page& p = page();
    const std::size_t n = std::min(p.workCount, kWorkSamples);
    if (!p.driverEnabled || n == 0) return 0;
    return std::accumulate(p.workMs.begin(), p.workMs.begin() + static_cast<long>(n), 0.0) / static_cast<double>(n);
}

} // extern "C"

int main(int argc, char** argv) {
    Page& p = page();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == kPageDriverFlag) p.driverEnabled = true;
        else args.emplace_back(argv[i]);
    }
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "sortmatch: " << parsed.error << "\n";
        return kBadCommandLineExit;
    }
    CommandLine& options = parsed.options;
    if (options.assets.empty()) options.assets = "/assets";
    if (options.dataDir.empty()) options.dataDir = "/data";
    if (options.seed) std::srand(*options.seed);
    try {
        // The engine's browser platform: the canvas, the browser's audio back-end, one thread.
        engine::EngineConfig config = engineConfigFor(options, "/sortmatch");
        config.window.name = SORTMATCH_WEB_NAME;  // the tab's title (SDL names the page after its window)
        p.engine = std::make_unique<engine::Engine>(std::move(config));
        launchGame(options);
    } catch (const std::exception& e) {
        std::cerr << "sortmatch: " << e.what() << "\n";
        destroyAppShell();
        p.engine.reset();
        return kRunFailedExit;
    }
    p.savedSettings = p.engine->store().all();
    // The first callback draws the first frame. main returns at once; the engine lives in page() and the
    // runtime stays.
    runGameFrames(*appShell(), beforeFrame, frameEnded, [](bool /*closed*/) { shutDown(); });
    return 0;
}
