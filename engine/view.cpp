#include "engine/view.h"

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Shared by all views; setting it only stores a copy here.
SurfaceAttributes gAttributes;
} // namespace

void View::setSurfaceAttributes(const SurfaceAttributes& attrs) { gAttributes = attrs; }
const SurfaceAttributes& View::surfaceAttributes() { return gAttributes; }

std::unique_ptr<View> View::create(Engine& engine, const std::string& title) {
    const EngineConfig& cfg = engine.config();
    std::unique_ptr<View> v(new View());
    v->title_ = title;
    v->assets_ = &engine.assets();
    v->surface_ = engine.platform().openSurface(title, cfg);
    if (!v->surface_) return nullptr;
    // The window is the size it opened at. It may not take the size asked for: a fullscreen one has its
    // display's, a phone's the whole surface the activity has, whatever the config said.
    v->windowSize_ = {static_cast<float>(cfg.frameWidth), static_cast<float>(cfg.frameHeight)};
    const Size opened = v->surface_->windowBounds().size;
    if (v->surface_->isWindow() && opened.width > 0 && opened.height > 0) v->windowSize_ = opened;
    v->windowedSize_ = v->windowSize_;
    // The frame size is in window coordinates; a screen with several pixels to a point has more pixels.
    v->frameSize_ = v->design_ = v->visible_ = v->pixelsOf(v->windowSize_);
    v->fitWidth_ = v->frameSize_.width;
    v->fitHeight_ = v->frameSize_.height;
    v->fullscreenLocked_ = cfg.window.fullscreen && !cfg.window.resizable;
    if (v->surface_->isWindow() && cfg.window.windowedWidth > 0 && cfg.window.windowedHeight > 0)
        v->windowedSize_ = {static_cast<float>(cfg.window.windowedWidth),
                            static_cast<float>(cfg.window.windowedHeight)};
    v->updateMapping();
    return v;
}

View::~View() {
    destroyRenderer();
    surface_.reset();
}

void View::createRenderer() {
    sdlRenderer_ = surface_->createRenderer(windowSize_);
    if (!sdlRenderer_) {
        std::fprintf(stderr, "error: cannot create a renderer (%s)\n", SDL_GetError());
        std::abort();
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    // Earlier mapping updates had no renderer to receive the viewport, so it is sent now.
    updateMapping();
}

// The order matters: the Renderer frees its textures while the SDL renderer that owns them still
// exists, and the surface lets go last. References obtained from renderer() end here, so fetch a
// new one after a resize.
void View::destroyRenderer() {
    renderer_.reset();  // frees the textures it made
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    surface_->releaseRenderer();
}

Size View::pixelsOf(Size windowSize) const {
    const float perPoint = surface_->pixelsPerPoint();
    return {std::floor(windowSize.width * perPoint + 0.5f), std::floor(windowSize.height * perPoint + 0.5f)};
}

bool View::isHeadless() const { return !surface_->isWindow(); }

Renderer& View::renderer() {
    if (!renderer_) createRenderer();
    return *renderer_;
}

bool View::hasVsync() {
    SDL_RendererInfo info{};
    // Called for its side effect: it makes sdlRenderer_ exist before it is queried.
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
    policy_ = policy;
    ruled_ = true;
    applyViewRule();
    updateMapping();
}

void View::applyViewRule() {
    if (!ruled_) {
        design_ = visible_ = frameSize_;
        fitWidth_ = frameSize_.width;
        fitHeight_ = frameSize_.height;
        return;
    }
    const double frameW = frameSize_.width, frameH = frameSize_.height;
    const double height = design_.height;
    const double fieldWidth = height * kFieldAspect;
    // Fixed height unless the frame is narrower than the field; then the field's width is fixed instead.
    const bool fixWidth = policy_ == ResolutionPolicy::ShowField16x9 && frameW / frameH < kFieldAspect;
    const double scale = fixWidth ? frameW / fieldWidth : frameH / height;
    const double exactWidth = fixWidth ? fieldWidth : frameW / scale;
    const double exactHeight = fixWidth ? frameH / scale : height;
    scaleX_ = scaleY_ = static_cast<float>(scale);
    visible_ = {static_cast<float>(std::ceil(exactWidth - 1e-6)), static_cast<float>(std::ceil(exactHeight - 1e-6))};
    fitWidth_ = static_cast<float>(exactWidth);
    fitHeight_ = static_cast<float>(exactHeight);
}

void View::updateMapping() {
    // The design area (fitWidth_ x fitHeight_) scaled to fit the window, centred. The view rule gives it the
    // window's own shape, so no bars show but for rounding.
    mapScale_ = std::min(windowSize_.width / fitWidth_, windowSize_.height / fitHeight_);
    mapOffset_ = {(windowSize_.width - fitWidth_ * mapScale_) / 2, (windowSize_.height - fitHeight_ * mapScale_) / 2};
    if (!renderer_) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    const float px = windowSize_.width > 0 ? outW / windowSize_.width : 1;
    renderer_->setViewport(mapScale_ * px, mapOffset_ * px, outW, outH);
}

// Design y runs up and screen y down: with scale 0.5, no offset and window height 500, (200, 100)
// becomes (100, 450). screenToDesign() undoes these steps, so change both together.
Vec2 View::designToScreen(Vec2 p) const {
    return {p.x * mapScale_ + mapOffset_.x, windowSize_.height - (p.y * mapScale_ + mapOffset_.y)};
}

Vec2 View::screenToDesign(Vec2 px) const {
    return {(px.x - mapOffset_.x) / mapScale_, (windowSize_.height - px.y - mapOffset_.y) / mapScale_};
}

bool View::handleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_RENDER_DEVICE_RESET) {
        // The driver lost its device (a phone gives the app a new GL context on resume): the renderer and every
        // texture it made are gone. A new renderer makes each picture's texture again at its next draw, from
        // its file or from the pixels it keeps.
        if (renderer_) {
            destroyRenderer();
            createRenderer();
        }
        return true;
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        if (surface_->resize(e.window, windowSize_, windowedSize_) && renderer_) {
            destroyRenderer();
            createRenderer();
        }
        // The view rule again, for the new shape: the running scenes stay centred on it (engine/scene.h).
        frameSize_ = pixelsOf(windowSize_);
        applyViewRule();
        updateMapping();
        return true;
    }
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F11) {
        if (e.type == SDL_KEYUP && !fullscreenLocked_) setFullscreen(!isFullscreen());  // on release, as every key
        return true;
    }
    return false;
}

bool View::isFullscreen() const { return surface_->isFullscreen(); }

void View::setFullscreen(bool on) {
    if (on == isFullscreen()) return;
    surface_->setFullscreen(on, windowedSize_);
}

Rect View::windowBounds() const { return surface_->windowBounds(); }

Rect View::displayBounds() const { return surface_->displayBounds(); }

bool View::saveScreenshot(const std::filesystem::path& file) {
    // Read before present(); readPixels() also sends quads still waiting. The surface belongs to
    // this method, which frees it whether or not the file was written.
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
    surface_->framePresented(*assets_);
}

} // namespace engine
