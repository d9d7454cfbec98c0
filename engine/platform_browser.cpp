// The browser (built with emscripten only): the page's canvas as SDL's window (every device pixel of it), the
// browser's own audio back-end, one thread (pictures decode when first drawn), and frames driven by the page's
// frame callback (requestAnimationFrame), which runs one frame and returns: nothing here blocks. Each callback
// advances the director by the real time since the last one through the same FramePacer as the desktop (its
// clamp and its longest step included), so the game keeps real time at any display rate or frame cost.
// Asset packs are the page's (web/index.html): Module.sortmatchHasPack(name) says whether one is in the asset
// folder, Module.sortmatchFetchPack(name) fetches it, and the page calls sortmatch_pack_arrived(name) once its
// files are there.
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/frame_pacer.h"
#include "engine/platform.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

double nowSeconds() { return emscripten_get_now() / 1000.0; }

// The page's side of the packs.
EM_JS(int, pageHasPack, (const char* pack), {
    return !Module.sortmatchHasPack || Module.sortmatchHasPack(UTF8ToString(pack)) ? 1 : 0;
});
EM_JS(void, pageFetchPack, (const char* pack), { Module.sortmatchFetchPack(UTF8ToString(pack)); });

// What waits for each pack the page is fetching.
std::map<std::string, std::vector<std::function<void()>>>& waitingForPacks() {
    static std::map<std::string, std::vector<std::function<void()>>> waiting;
    return waiting;
}

class PageFramePacing final : public FramePacing {
public:
    // No sleeping: the browser calls back when the display is ready for the next frame.
    explicit PageFramePacing(double interval) : pacer_(interval, false, nowSeconds, [](double) {}) {}

    void advance(Director& director, const std::function<void()>& afterStep) override {
        pacer_.advance([&](double dt) {
            director.stepFrame(dt);
            if (afterStep) afterStep();
        });
    }
    // The time the page stood still (hidden) is not owed.
    void restart() override { pacer_.restart(); }

private:
    FramePacer pacer_;
};

class BrowserPlatform final : public Platform {
public:
    // SDL's search for a sound server finds nothing in a page: the browser's own back-end, unless
    // SDL_AUDIODRIVER says otherwise.
    BrowserPlatform() { setenv("SDL_AUDIODRIVER", "emscripten", 0); }

    std::unique_ptr<Surface> openSurface(const std::string& title, const EngineConfig& cfg) override {
        return openSdlWindow(title, cfg);  // SDL's window in a page is its canvas
    }
    std::unique_ptr<FramePacing> framePacing(Director& director, View* /*view*/) override {
        return std::make_unique<PageFramePacing>(director.animationInterval());
    }
    bool drawsFrames() const override { return true; }
    bool pollEvent(SDL_Event& e) override { return SDL_PollEvent(&e) != 0; }
    bool hasAudioDevice() const override { return true; }
    bool decodesAhead() const override { return false; }

    // A page without packs of its own has everything in the one it started with.
    bool hasAssetPack(const std::string& pack) const override {
        return pageHasPack(pack.c_str()) == 1;
    }
    void fetchAssetPack(const std::string& pack, std::function<void()> arrived) override {
        if (hasAssetPack(pack)) {
            arrived();
            return;
        }
        waitingForPacks()[pack].push_back(std::move(arrived));
        pageFetchPack(pack.c_str());
    }

    // 0 frames per second: the browser's own frame callback. Returns at once; the runtime stays.
    void driveFrames(std::function<bool()> frame, std::function<void()> finished) override {
        frame_ = std::move(frame);
        finished_ = std::move(finished);
        emscripten_set_main_loop_arg(&BrowserPlatform::callback, this, 0, 0);
    }

private:
    static void callback(void* self) {
        auto& platform = *static_cast<BrowserPlatform*>(self);
        if (platform.frame_()) return;
        emscripten_cancel_main_loop();
        platform.frame_ = nullptr;
        const std::function<void()> finished = std::move(platform.finished_);
        if (finished) finished();  // may end the engine, and this platform with it
    }

    std::function<bool()> frame_;
    std::function<void()> finished_;
};

} // namespace

std::unique_ptr<Platform> makeBrowserPlatform() { return std::make_unique<BrowserPlatform>(); }

} // namespace engine

// The page: the pack's files are in the asset folder now.
extern "C" EMSCRIPTEN_KEEPALIVE void sortmatch_pack_arrived(const char* pack) {
    auto waiting = engine::waitingForPacks().extract(pack ? pack : "");
    if (waiting.empty()) return;
    for (const auto& arrived : waiting.mapped()) arrived();
}
