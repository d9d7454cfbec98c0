// The browser (built with emscripten only): the page's canvas as SDL's window, the browser's own audio back-end,
// one thread (pictures decode when first drawn), and frames driven by the page's frame callback
// (requestAnimationFrame), which runs one frame and returns: nothing here blocks. A callback steps the director
// one interval when a frame is due, so a 60 Hz display steps every callback and a 120 Hz one every other.
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// A frame is due once this share of the director's interval has passed, so that jitter in the callbacks does
// not skip a step on a display of the same rate.
constexpr double kDueShare = 0.9;
// Further behind than this many frames (a stall): start counting afresh instead of racing to catch up.
constexpr double kMaxLagFrames = 4;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

class PageFramePacing final : public FramePacing {
public:
    explicit PageFramePacing(double interval) : interval_(interval), last_(nowSeconds()), owed_(interval) {}

    bool due() override {
        const double now = nowSeconds();
        owed_ += now - last_;
        last_ = now;
        if (owed_ > kMaxLagFrames * interval_) owed_ = interval_;
        if (owed_ < kDueShare * interval_) return false;
        owed_ -= interval_;
        return true;
    }
    void advance(Director& director, const std::function<void()>& afterStep) override {
        director.stepFrame();
        if (afterStep) afterStep();
    }
    // The time the page stood still is not owed as frames.
    void restart() override { last_ = nowSeconds(); }

private:
    double interval_;
    double last_;   // seconds at the last callback
    double owed_;   // seconds of frames due; the first callback draws the first frame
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
