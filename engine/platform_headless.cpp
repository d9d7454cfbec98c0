// Headless: an offscreen frame of the frame size, frames of exactly one interval that are not drawn, no audio
// device, pictures decoded when first drawn.
#include "engine/engine.h"
#include "engine/platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

class OffscreenFrame final : public Surface {
public:
    OffscreenFrame(std::string title, RendererKind renderer) : title_(std::move(title)), renderer_(renderer) {}
    ~OffscreenFrame() override {
        releaseRenderer();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool isWindow() const override { return false; }

    SDL_Renderer* createRenderer(Size size) override {
        // A hidden window on SDL's offscreen video driver with an accelerated (OpenGL over EGL) renderer is
        // about ten times faster than the software renderer, and SDL 2.26's software renderer crashes on some
        // scaled copies (a 1920 x 1220 background drawn 1.2 wide on a 2160 x 1080 frame). The software
        // renderer on a plain surface stays as the fallback where no OpenGL is available.
        SDL_Renderer* r = nullptr;
        if (renderer_ != RendererKind::Software) r = createOffscreenWindowRenderer(size);
        if (!r) {
            // ARGB8888: the software blitters' fast paths (about twice as fast as RGBA32 for scaled copies).
            pixels_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width), static_cast<int>(size.height),
                                                     32, SDL_PIXELFORMAT_ARGB8888);
            if (pixels_) r = SDL_CreateSoftwareRenderer(pixels_);
        }
        return r;
    }

    void releaseRenderer() override {
        if (pixels_) SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);  // the hidden window belongs to the renderer
        window_ = nullptr;
    }

    // The resize event's size is the new frame size (so tests can see the letterbox); the pixels are made anew.
    bool resize(const SDL_WindowEvent& e, Size& windowSize, Size& /*windowedSize*/) override {
        if (e.data1 <= 0 || e.data2 <= 0) return false;
        windowSize = {static_cast<float>(e.data1), static_cast<float>(e.data2)};
        return true;
    }

private:
    SDL_Renderer* createOffscreenWindowRenderer(Size size) {
        if (!videoStarted_) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
            videoStarted_ = true;
        }
        window_ = SDL_CreateWindow(title_.c_str(), 0, 0, static_cast<int>(size.width), static_cast<int>(size.height),
                                   SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!r && window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        return r;
    }

    std::string title_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* pixels_ = nullptr;
    bool videoStarted_ = false;
    RendererKind renderer_;
};

class HeadlessPlatform final : public Platform {
public:
    std::unique_ptr<Surface> openSurface(const std::string& title, const EngineConfig& cfg) override {
        return std::make_unique<OffscreenFrame>(title, cfg.renderer);
    }
    std::unique_ptr<FramePacing> framePacing(Director& /*director*/, View* /*view*/) override {
        return makeFixedStepPacing();
    }
    bool drawsFrames() const override { return false; }
    bool pollEvent(SDL_Event& /*e*/) override { return false; }
    bool hasAudioDevice() const override { return false; }
    bool decodesAhead() const override { return false; }
};

} // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

} // namespace engine
