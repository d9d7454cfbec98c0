#include "engine/view.h"

#include "engine/engine.h"
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
SurfaceAttributes gAttributes;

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
} // namespace

void View::setSurfaceAttributes(const SurfaceAttributes& attrs) { gAttributes = attrs; }
const SurfaceAttributes& View::surfaceAttributes() { return gAttributes; }

std::unique_ptr<View> View::create(const std::string& title) {
    const EngineConfig cfg = Engine::exists() ? Engine::get().config() : EngineConfig{};
    std::unique_ptr<View> v(new View());
    v->title_ = title;
    v->headless_ = cfg.headless;
    v->frameSize_ = {static_cast<float>(cfg.frameWidth), static_cast<float>(cfg.frameHeight)};
    v->design_ = v->visible_ = v->frameSize_;
    v->fitWidth_ = v->frameSize_.width;
    v->fitHeight_ = v->frameSize_.height;
    v->windowSize_ = v->windowedSize_ = v->frameSize_;
    if (!cfg.headless && cfg.window.windowedWidth > 0 && cfg.window.windowedHeight > 0)
        v->windowedSize_ = {static_cast<float>(cfg.window.windowedWidth),
                            static_cast<float>(cfg.window.windowedHeight)};

    if (!v->headless_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "error: cannot open a window (%s); run with --headless\n", SDL_GetError());
            return nullptr;
        }
        v->videoStarted_ = true;
        applySurfaceAttributes(gAttributes);
        const WindowOptions& w = cfg.window;
        const std::string name = w.name.empty() ? title : w.name;
        const Uint32 flags = SDL_WINDOW_RESIZABLE | (w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Created at its windowed size, so that leaving fullscreen gives that size back.
        v->window_ = SDL_CreateWindow(name.c_str(), w.x >= 0 ? w.x : SDL_WINDOWPOS_CENTERED,
                                      w.y >= 0 ? w.y : SDL_WINDOWPOS_CENTERED,
                                      static_cast<int>(v->windowedSize_.width),
                                      static_cast<int>(v->windowedSize_.height), flags);
        if (!v->window_) {
            std::fprintf(stderr, "error: cannot open a window (%s); run with --headless\n", SDL_GetError());
            return nullptr;
        }
        if (!w.icon.empty()) {
            const std::filesystem::path iconFile = cfg.assetRoot / w.icon;
            if (SDL_Surface* icon = IMG_Load(iconFile.string().c_str())) {
                SDL_SetWindowIcon(v->window_, icon);
                SDL_FreeSurface(icon);
            }
        }
    }
    v->updateMapping();
    return v;
}

View::~View() {
    destroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void View::createRenderer() {
    if (headless_) {
        // A hidden window on SDL's offscreen video driver with an accelerated (OpenGL over EGL) renderer is
        // about ten times faster than the software renderer, and SDL 2.26's software renderer crashes on some
        // scaled copies (a 1920 x 1220 background drawn 1.2 wide on a 2160 x 1080 frame). The software
        // renderer on a plain surface stays as the fallback where no OpenGL is available.
        const char* choice = std::getenv("SORTMATCH_RENDERER");
        if (!(choice && std::strcmp(choice, "software") == 0)) createOffscreenWindowRenderer();
        if (!sdlRenderer_) {
            // ARGB8888: the software blitters' fast paths (about twice as fast as RGBA32 for scaled copies).
            offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(windowSize_.width),
                                                        static_cast<int>(windowSize_.height), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
            if (offscreen_) sdlRenderer_ = SDL_CreateSoftwareRenderer(offscreen_);
        }
    } else {
        const char* choice = std::getenv("SORTMATCH_RENDERER");
        const bool software = choice && std::strcmp(choice, "software") == 0;
        if (!software)
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!software && !sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdlRenderer_) {
            // Without this the window surface goes through a texture and costs several ms per frame.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!sdlRenderer_) {
        std::fprintf(stderr, "error: cannot create a renderer (%s)\n", SDL_GetError());
        std::abort();
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    updateMapping();
}

void View::createOffscreenWindowRenderer() {
    if (!videoStarted_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        videoStarted_ = true;
    }
    window_ = SDL_CreateWindow(title_.c_str(), 0, 0, static_cast<int>(windowSize_.width),
                               static_cast<int>(windowSize_.height), SDL_WINDOW_HIDDEN);
    if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer_ && window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void View::destroyRenderer() {
    renderer_.reset();  // frees the textures it made
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (offscreen_) SDL_FreeSurface(offscreen_);
    offscreen_ = nullptr;
    if (headless_ && window_) {  // the hidden offscreen window belongs to the renderer
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

Renderer& View::renderer() {
    if (!renderer_) createRenderer();
    return *renderer_;
}

bool View::hasVsync() {
    SDL_RendererInfo info{};
    renderer();
    return SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string View::rendererName() {
    SDL_RendererInfo info{};
    renderer();
    if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    const double frameW = frameSize_.width, frameH = frameSize_.height;
    const double fieldWidth = static_cast<double>(height) * kFieldAspect;
    // Fixed height unless the frame is narrower than the field; then the field's width is fixed instead.
    const bool fixWidth = policy == ResolutionPolicy::ShowField16x9 && frameW / frameH < kFieldAspect;
    const double scale = fixWidth ? frameW / fieldWidth : frameH / height;
    const double exactWidth = fixWidth ? fieldWidth : frameW / scale;
    const double exactHeight = fixWidth ? frameH / scale : height;
    scaleX_ = scaleY_ = static_cast<float>(scale);
    visible_ = {static_cast<float>(std::ceil(exactWidth - 1e-6)), static_cast<float>(std::ceil(exactHeight - 1e-6))};
    fitWidth_ = static_cast<float>(exactWidth);
    fitHeight_ = static_cast<float>(exactHeight);
    updateMapping();
}

void View::updateMapping() {
    // The design area (fitWidth_ x fitHeight_) scaled to fit the window, centred, bars where it is narrower.
    const float visH = fitHeight_;
    mapScale_ = std::min(windowSize_.width / fitWidth_, windowSize_.height / visH);
    if (windowSize_ == frameSize_) mapScale_ = scaleY_;  // exact at the launch size
    mapOffset_ = {(windowSize_.width - fitWidth_ * mapScale_) / 2, (windowSize_.height - visH * mapScale_) / 2};
    if (!renderer_) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    const float px = windowSize_.width > 0 ? outW / windowSize_.width : 1;
    renderer_->setViewport(mapScale_ * px, mapOffset_ * px, outW, outH);
}

Vec2 View::designToScreen(Vec2 p) const {
    return {p.x * mapScale_ + mapOffset_.x, windowSize_.height - (p.y * mapScale_ + mapOffset_.y)};
}

Vec2 View::screenToDesign(Vec2 px) const {
    return {(px.x - mapOffset_.x) / mapScale_, (windowSize_.height - px.y - mapOffset_.y) / mapScale_};
}

bool View::handleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        if (headless_) {
            if (e.window.data1 <= 0 || e.window.data2 <= 0) return true;
            windowSize_ = {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
            if (renderer_) {
                destroyRenderer();
                createRenderer();
            }
        } else if (window_) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            windowSize_ = {static_cast<float>(w), static_cast<float>(h)};
            if (!isFullscreen()) windowedSize_ = windowSize_;
        }
        updateMapping();
        return true;
    }
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F11) {
        if (e.type == SDL_KEYUP && !fullscreenLocked_) setFullscreen(!isFullscreen());  // on release, as every key
        return true;
    }
    return false;
}

bool View::isFullscreen() const {
    return !headless_ && window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void View::setFullscreen(bool on) {
    if (headless_ || !window_ || on == isFullscreen()) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on && windowedSize_.width > 0 && windowedSize_.height > 0) {
        // Not every window manager (or none) gives the windowed size back by itself.
        SDL_SetWindowSize(window_, static_cast<int>(windowedSize_.width), static_cast<int>(windowedSize_.height));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

Rect View::windowBounds() const {
    if (headless_ || !window_) return {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {{static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(w), static_cast<float>(h)}};
}

Rect View::displayBounds() const {
    if (headless_ || !window_) return {};
    SDL_Rect r{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) return {};
    return {{static_cast<float>(r.x), static_cast<float>(r.y)}, {static_cast<float>(r.w), static_cast<float>(r.h)}};
}

bool View::saveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* frame = renderer().readPixels();
    if (!frame) {
        std::fprintf(stderr, "error: cannot read the frame back (%s)\n", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(frame, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "error: cannot write %s (%s)\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(frame);
    return ok;
}

void View::present() {
    if (renderer_) renderer_->flush();
    if (sdlRenderer_) SDL_RenderPresent(sdlRenderer_);
}

} // namespace engine
