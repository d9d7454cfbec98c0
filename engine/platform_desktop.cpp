// The desktop window: an SDL window with the config's WindowOptions (fullscreen through the window manager, or
// covering the display itself where there is none that honours it), an accelerated renderer with vertical sync
// where offered (the config's renderer may ask for the software one), frames in real time, the audio
// device, and pictures decoded ahead. The window serves the browser's canvas too, and the whole platform Android.
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/frame_pacer.h"
#include "engine/platform.h"
#include "engine/view.h"
#include "engine/window_manager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace engine {

namespace {

void applySurfaceAttributes(const SurfaceAttributes& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisampling > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisampling);
}

class DesktopWindow final : public Surface {
public:
    ~DesktopWindow() override {
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const std::string& title, const EngineConfig& cfg, Size windowedSize) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "error: cannot open a window (%s); run with --headless\n", SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        applySurfaceAttributes(View::surfaceAttributes());
        const WindowOptions& w = cfg.window;
        const std::string name = w.name.empty() ? title : w.name;
        // Read when the window is created: on a phone SDL asks the activity for these orientations.
        if (!w.orientations.empty()) SDL_SetHint(SDL_HINT_ORIENTATIONS, w.orientations.c_str());
        // Every pixel of the screen (a browser page's canvas gets devicePixelRatio pixels to a CSS pixel).
        const Uint32 flags = (w.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        // Created hidden at its windowed size (so that leaving fullscreen gives that size back), and shown once
        // it is known whether the window manager will put it in fullscreen.
        window_ = SDL_CreateWindow(name.c_str(), w.x >= 0 ? w.x : SDL_WINDOWPOS_CENTERED,
                                   w.y >= 0 ? w.y : SDL_WINDOWPOS_CENTERED, static_cast<int>(windowedSize.width),
                                   static_cast<int>(windowedSize.height), flags);
        if (!window_) {
            std::fprintf(stderr, "error: cannot open a window (%s); run with --headless\n", SDL_GetError());
            return false;
        }
        coversItself_ = !windowManagerHonoursFullscreen(window_);
        // The window manager takes the fullscreen state as the window appears; a window of its own moves once
        // it is on the screen (an unmapped one keeps the place it was made at).
        if (w.fullscreen && !coversItself_) setFullscreen(true, windowedSize);
        SDL_ShowWindow(window_);
        if (w.fullscreen && coversItself_) setFullscreen(true, windowedSize);
        iconName_ = w.icon;
        renderer_ = cfg.renderer;
        return true;
    }

    // The icon is decoded and set once the first frame is on screen, so that it does not delay that frame.
    void framePresented(const Assets& assets) override {
        if (iconName_.empty()) return;
        const std::filesystem::path file = assets.fileOf(iconName_);
        if (SDL_Surface* icon = file.empty() ? nullptr : IMG_Load(file.string().c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
        iconName_.clear();
    }

    bool isWindow() const override { return true; }

    SDL_Renderer* createRenderer(Size /*size*/) override {
        const bool software = renderer_ == RendererKind::Software;
        SDL_Renderer* r = nullptr;
        if (!software) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!software && !r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!r) {
            // Without this the window surface goes through a texture and costs several ms per frame.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        // An OpenGL renderer makes the window anew, back at the place it was made at.
        if (covering_) coverDisplay(true);
        return r;
    }

    void releaseRenderer() override {}

    bool resize(const SDL_WindowEvent& /*e*/, Size& windowSize, Size& windowedSize) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        windowSize = {static_cast<float>(w), static_cast<float>(h)};
        if (!isFullscreen()) windowedSize = windowSize;
        return false;
    }

    float pixelsPerPoint() const override {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    }

    bool isFullscreen() const override {
        if (coversItself_) return covering_;
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    void setFullscreen(bool on, Size windowedSize) override {
        if (coversItself_) {
            coverDisplay(on);
        } else {
            SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (!on && windowedSize.width > 0 && windowedSize.height > 0) {
            // Not every window manager (or none) gives the windowed size back by itself.
            SDL_SetWindowSize(window_, static_cast<int>(windowedSize.width), static_cast<int>(windowedSize.height));
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    Rect windowBounds() const override {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        return {{static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(w), static_cast<float>(h)}};
    }

    Rect displayBounds() const override {
        SDL_Rect r{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) return {};
        return {{static_cast<float>(r.x), static_cast<float>(r.y)},
                {static_cast<float>(r.w), static_cast<float>(r.h)}};
    }

private:
    // Fullscreen without the window manager: no border, placed and sized over the whole display it is on (SDL's
    // fullscreen request would change nothing on the screen, and SDL would report the display's size).
    void coverDisplay(bool on) {
        covering_ = on;
        SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
        if (!on) return;
        SDL_Rect display{};
        const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetDisplayBounds(index, &display) != 0) return;
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    }

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool coversItself_ = false;   // the window manager does not honour fullscreen (engine/window_manager.h)
    bool covering_ = false;       // covering the display itself
    std::string iconName_;   // the icon picture, set after the first present
    RendererKind renderer_ = RendererKind::Any;
};

// Each frame advances the director by the real time since the last, then sleeps to the next frame of the
// interval (engine/frame_pacer.h).
class RealTimePacing final : public FramePacing {
public:
    RealTimePacing(Director& director, View* view)
        : pacer_(director.animationInterval(), view && view->hasVsync()) {}
    void advance(Director& director, const std::function<void()>& afterStep) override {
        pacer_.advance([&](double dt) {
            director.stepFrame(dt);
            if (afterStep) afterStep();
        });
    }
    void waitForNextFrame() override { pacer_.waitForNextFrame(); }
    void restart() override { pacer_.restart(); }
    // A scene comes in once its pictures are decoded and uploaded, so its first frames do not stall.
    bool holdsScenesForMedia() const override { return true; }

private:
    FramePacer pacer_;
};

} // namespace

std::unique_ptr<Surface> openSdlWindow(const std::string& title, const EngineConfig& cfg) {
    Size windowed{static_cast<float>(cfg.frameWidth), static_cast<float>(cfg.frameHeight)};
    if (cfg.window.windowedWidth > 0 && cfg.window.windowedHeight > 0)
        windowed = {static_cast<float>(cfg.window.windowedWidth), static_cast<float>(cfg.window.windowedHeight)};
    auto window = std::make_unique<DesktopWindow>();
    if (!window->open(title, cfg, windowed)) return nullptr;
    return window;
}

std::unique_ptr<Surface> DesktopPlatform::openSurface(const std::string& title, const EngineConfig& cfg) {
    return openSdlWindow(title, cfg);
}

std::unique_ptr<FramePacing> DesktopPlatform::framePacing(Director& director, View* view) {
    return std::make_unique<RealTimePacing>(director, view);
}

bool DesktopPlatform::pollEvent(SDL_Event& e) { return SDL_PollEvent(&e) != 0; }

std::unique_ptr<Platform> makeDesktopPlatform() { return std::make_unique<DesktopPlatform>(); }

#if !defined(__ANDROID__)
void debugLog(const char* tag, const char* text) { std::cerr << "D/" << tag << ": " << text << std::endl; }
#endif

} // namespace engine
