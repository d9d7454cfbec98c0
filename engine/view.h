// View: the platform's window (or the offscreen frame when headless), its renderer and the design resolution.
//
//   View::setSurfaceAttributes({8, 8, 8, 8, 24, 8, 0});    // before the view exists
//   auto view = View::create(engine, "Demo");              // window or offscreen, per the engine's config
//   view->setDesignResolutionSize(1920, 1220, ResolutionPolicy::ShowField16x9);
//   view->visibleSize();                                   // 2169 x 1220 on 1920 x 1080, 2169 x 1627 on 2048 x 1536
//
// Both axes share one scale factor. FixedHeight: scale = frame height / design height; the visible width is
// frame width / scale, rounded up to a whole unit. ShowField16x9: every screen shows at least the 16:9 field of
// the design height (design height x 16/9 wide, 2168.9 x 1220 for a height of 1220): a frame at least 16:9 wide
// behaves as FixedHeight; a narrower one fixes the field's width (scale = frame width / field width) and shows
// more height, frame height / scale rounded up. A window resize (or a turn of the device) applies the rule again
// to the new frame size, so the visible size follows the window's shape with no bars; scenes laid out for the
// old shape stay centred on the new one, and what keeps to a screen edge follows it (engine/scene.h, node.h).
// The frame size is in pixels: where the screen has several pixels to a window coordinate (the browser's
// devicePixelRatio), the frame has that many times the window's size and the renderer draws every pixel.
//
// A window takes the engine config's WindowOptions (name, icon, fullscreen, position) and the frame size;
// F11 toggles fullscreen (setFullscreen) unless it is locked.
#pragma once

#include "engine/geometry.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Assets;
class Engine;
class Renderer;
class Surface;

enum class ResolutionPolicy { FixedHeight, ShowField16x9 };

// The play field's shape: every screen shows at least this aspect ratio around the centre (ShowField16x9).
inline constexpr double kFieldAspect = 16.0 / 9.0;

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class View {
public:
    static void setSurfaceAttributes(const SurfaceAttributes& attrs);
    static const SurfaceAttributes& surfaceAttributes();
    // Creates the platform's surface (engine/platform.h: a window, or an offscreen frame when the engine is
    // headless) of the configured frame size. Returns null, with an error on stderr, when no window can be
    // opened (no display: use headless). The surface picks the renderer, of the config's kind.
    // Opened on the engine's platform as its config says; the assets are the engine's (for the window's icon).
    static std::unique_ptr<View> create(Engine& engine, const std::string& title);
    ~View();

    const std::string& title() const { return title_; }
    Size frameSize() const { return frameSize_; }          // physical pixels now (the view rule's input)
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return design_; }
    Size visibleSize() const { return visible_; }          // design units
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // Design units (scene coordinates) to window pixels (origin top left, y down) and back, taking the
    // current window size and its bars into account.
    Vec2 designToScreen(Vec2 p) const;
    Vec2 screenToDesign(Vec2 px) const;

    // No window the user sees: an offscreen frame (the headless platform).
    bool isHeadless() const;
    // The renderer; created on first use (an offscreen software renderer when headless).
    Renderer& renderer();
    // Fullscreen (the desktop's size) on or off; a window only (always off headless). Leaving it gives the window
    // its windowed size back. While locked, F11 leaves the state as it is; a fullscreen window that cannot be
    // resized (WindowOptions) starts locked.
    void setFullscreen(bool on);
    bool isFullscreen() const;
    void setFullscreenLocked(bool locked) { fullscreenLocked_ = locked; }
    bool isFullscreenLocked() const { return fullscreenLocked_; }
    // Handles window events (resize, F11) and a lost render device (the renderer is made again, and with it
    // every texture). Returns true when the event was the view's own.
    // Headless, a resize event resizes the offscreen frame (so tests can see the new shape).
    bool handleWindowEvent(const SDL_Event& e);
    // The current window (or offscreen frame) size in window coordinates; the frame size until a resize.
    Size windowSize() const { return windowSize_; }
    // Whether presenting waits for the display's vertical sync (a window's accelerated renderer, where offered).
    bool hasVsync();
    // The size the window had when it last was not fullscreen: the frame size (or the WindowOptions' windowed
    // size) until a resize.
    Size windowedSize() const { return windowedSize_; }
    // The window's place and size on the desktop (top-left corner, y down) and the bounds of the display it is
    // on; empty headless.
    Rect windowBounds() const;
    Rect displayBounds() const;
    // Name of the SDL renderer in use ("software", "opengl", ...).
    std::string rendererName();
    // Writes what the renderer holds as a PNG of the frame size; the caller draws the frame first
    // (director.drawFrame(view.renderer())), so the view needs no director.
    bool saveScreenshot(const std::filesystem::path& file);
    void present();

private:
    View() = default;
    void createRenderer();
    void destroyRenderer();
    void applyViewRule();
    void updateMapping();
    Size pixelsOf(Size windowSize) const;
    std::string title_;
    const Assets* assets_ = nullptr;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    bool ruled_ = false;        // a design resolution was set
    bool fullscreenLocked_ = false;
    Size frameSize_;
    Size design_;
    Size visible_;
    float scaleX_ = 1, scaleY_ = 1;
    std::unique_ptr<Surface> surface_;  // the platform's window or offscreen frame
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Size windowSize_;          // window coordinates (points)
    Size windowedSize_;        // the last size while not fullscreen
    float fitWidth_ = 0;        // design width the frame shows, unrounded
    float fitHeight_ = 0;       // design height the frame shows, unrounded
    float mapScale_ = 1;        // design units -> window coordinates
    Vec2 mapOffset_;            // bars: window-coordinate offset of the design area (x from left, y from bottom)
};

} // namespace engine
