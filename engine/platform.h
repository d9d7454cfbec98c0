// Platform: what a run of the engine gets from where it runs: the view's window or offscreen frame, how frames
// are driven and paced and whether they are drawn, input events, the audio device, decoding pictures ahead, and
// the data folder. Chosen once, when the engine is built, from its config; the view, audio and the run loop
// (Application::runFrames) ask it instead of testing a headless flag.
//
//   auto platform = engine::Platform::create(cfg);           // headless, else the build's own platform
//   auto surface = platform->openSurface("Demo", cfg);       // null, with an error on stderr, when none opens
//   SDL_Renderer* r = surface->createRenderer(size);         // the surface's own kind of renderer
//   while (platform->pollEvent(e)) app.handleEvent(e);       // the window's input; none of its own headless
//   platform->hasAudioDevice();                             // false headless: sounds are decoded, never played
//   platform->driveFrames(frame, finished);                 // frame() once a frame until it returns false
//
// Four platforms, one per build and headless beside each:
// - desktop: SDL's window with the config's WindowOptions, frames in real time (FramePacer) with scene changes
//   held for their pictures, a blocking loop;
// - headless: an offscreen frame of the frame size, no audio device, pictures decoded when first drawn; each
//   frame is exactly one animation interval, run as fast as the driver asks, drawn only when a shot asks;
// - browser (built with emscripten): the page's canvas as SDL's window, the browser's audio back-end, one thread
//   (no decoding ahead), asset packs fetched on first need; the page's frame callback runs one frame at a time
//   and must never block;
// - Android: the activity's one window, real-time frames, the app's internal storage as the data folder.
// Platform::create is the one place that chooses. Each platform's code, by layer: engine/platform_<name>.cpp
// here, the entry point platform/<name>.cpp, and for the browser and Android the page or app around it
// (browser/, android/); the desktop window's placement is app/desktop_window.h.
#pragma once

#include "engine/geometry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_WindowEvent;
union SDL_Event;

namespace engine {

struct EngineConfig;
class Assets;
class Director;
class View;

// The view's window or offscreen frame. It owns what it opened (window, video subsystem, offscreen pixels);
// the view owns the SDL renderer it hands out.
class Surface {
public:
    virtual ~Surface() = default;
    // A window the user sees (false: an offscreen frame).
    virtual bool isWindow() const = 0;
    // A renderer for a frame of size (window coordinates); null when none can be made.
    virtual SDL_Renderer* createRenderer(Size size) = 0;
    // Frees what createRenderer opened besides the renderer itself, after the view destroyed that.
    virtual void releaseRenderer() = 0;
    // A resize event: writes the new size (and, while not fullscreen, the windowed size). Returns true when the
    // renderer must be made again for the new size.
    virtual bool resize(const SDL_WindowEvent& e, Size& windowSize, Size& windowedSize) = 0;
    // Pixels to one window coordinate (a browser's devicePixelRatio; 1 elsewhere).
    virtual float pixelsPerPoint() const { return 1; }
    virtual bool isFullscreen() const { return false; }
    // On or off; leaving it gives the window windowedSize back.
    virtual void setFullscreen(bool /*on*/, Size /*windowedSize*/) {}
    // The window's place and size on the desktop and the bounds of its display; empty without a window.
    virtual Rect windowBounds() const { return {}; }
    virtual Rect displayBounds() const { return {}; }
    // After each present of a frame (what can wait until the first frame is on screen waits for this).
    virtual void framePresented(const Assets& /*assets*/) {}
};

// The frame clock of one run: whether a frame is due, how far each frame moves the director, and the wait to the
// next one. Made by the platform at the first frame; Application::runFrame asks it every frame.
class FramePacing {
public:
    virtual ~FramePacing() = default;
    // Whether this frame steps and draws at all (a page's callbacks may come faster than the interval); the
    // frame's events are handled either way.
    virtual bool due() { return true; }
    // This frame's director steps, each followed by afterStep (when set).
    virtual void advance(Director& director, const std::function<void()>& afterStep) = 0;
    // After the frame is drawn: waits until the next one is due (a blocking loop only).
    virtual void waitForNextFrame() {}
    // Starts counting afresh after the frames stood still (a hidden page).
    virtual void restart() {}
    // Whether a scene change waits for the incoming scene's pictures (Director::setWaitsForMedia).
    virtual bool holdsScenesForMedia() const { return false; }
};

class Platform {
public:
    // Headless when cfg.headless, else the build's own: the browser, Android or the desktop window.
    static std::unique_ptr<Platform> create(const EngineConfig& cfg);
    virtual ~Platform() = default;

    // The view's surface at the config's frame size (a window takes its WindowOptions too).
    virtual std::unique_ptr<Surface> openSurface(const std::string& title, const EngineConfig& cfg) = 0;
    // The frame clock for the director (view: the director's view, or null).
    virtual std::unique_ptr<FramePacing> framePacing(Director& director, View* view) = 0;
    // Whether each frame is drawn and presented (headless: no; a screenshot draws its own frame).
    virtual bool drawsFrames() const = 0;
    // Runs frame() once a frame until it returns false, then finished(). Blocking platforms loop here and
    // return after finished; the browser hands frame to the page's frame callback and returns at once, and calls
    // finished from the last callback (which may destroy the engine and this platform).
    virtual void driveFrames(std::function<bool()> frame, std::function<void()> finished);
    // Input events: the next one from the platform's own source into e, false when there is none now. A
    // window's come from SDL's queue; headless has none of its own (a driver hands its events to
    // Application::handleEvent).
    virtual bool pollEvent(SDL_Event& e) = 0;
    virtual bool hasAudioDevice() const = 0;
    // Whether pictures may decode ahead on loader threads (the config's decodeAhead may still turn it off).
    virtual bool decodesAhead() const = 0;
    // The configured data folder, or the platform's default (Engine::defaultDataFolder) when none is configured.
    virtual std::filesystem::path dataFolder(const EngineConfig& cfg) const;
    // Asset packs: named parts of the asset folder that may arrive after launch (the browser fetches each on
    // first need and keeps it). Whether the pack's files are in the asset folder now: everywhere but in the
    // browser every pack is, from the start.
    virtual bool hasAssetPack(const std::string& /*pack*/) const { return true; }
    // Gets the pack's files into the asset folder and then calls arrived, once: at once when they are there,
    // else between frames when they have come.
    virtual void fetchAssetPack(const std::string& /*pack*/, std::function<void()> arrived) { arrived(); }
};

// The desktop window (engine/platform_desktop.cpp). Android's platform is this one with a data folder of its own.
class DesktopPlatform : public Platform {
public:
    std::unique_ptr<Surface> openSurface(const std::string& title, const EngineConfig& cfg) override;
    std::unique_ptr<FramePacing> framePacing(Director& director, View* view) override;
    bool drawsFrames() const override { return true; }
    bool pollEvent(SDL_Event& e) override;
    bool hasAudioDevice() const override { return true; }
    bool decodesAhead() const override { return true; }
};

std::unique_ptr<Platform> makeDesktopPlatform();
std::unique_ptr<Platform> makeHeadlessPlatform();
#if defined(__EMSCRIPTEN__)
std::unique_ptr<Platform> makeBrowserPlatform();
#endif
#if defined(__ANDROID__)
std::unique_ptr<Platform> makeAndroidPlatform();
#endif

// SDL's window with the config's WindowOptions and an accelerated renderer: the desktop's window, and the page's
// canvas in the browser.
std::unique_ptr<Surface> openSdlWindow(const std::string& title, const EngineConfig& cfg);
// Exactly one animation interval a frame (Director::stepFrame()), every frame due.
std::unique_ptr<FramePacing> makeFixedStepPacing();

// A line of the developer's log: on the desktop and in the browser "D/<tag>: <text>" on stderr (the page's
// console); on Android the system log at debug priority, under tag (defined with Android's entry,
// platform/android.cpp).
void debugLog(const char* tag, const char* text);

} // namespace engine
