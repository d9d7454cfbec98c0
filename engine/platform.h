// Platform: what a run of the engine gets from where it runs: the view's window or offscreen frame, the audio
// device, decoding pictures ahead, and the data folder. Chosen once, when the engine is built, from its config;
// the view and audio ask it instead of testing a headless flag.
//
//   auto platform = engine::Platform::create(cfg);           // headless or the desktop window, per cfg.headless
//   auto surface = platform->openSurface("Demo", cfg);       // null, with an error on stderr, when none opens
//   SDL_Renderer* r = surface->createRenderer(size);         // the surface's own kind of renderer
//   while (platform->pollEvent(e)) app.handleEvent(e);       // the window's input; none of its own headless
//   platform->hasAudioDevice();                             // false headless: sounds are decoded, never played
//
// Two platforms: the desktop window (SDL's window; also what the browser and Android builds run on, as SDL
// gives them one window) and headless (an offscreen frame of the frame size, no audio device, pictures decoded
// when first drawn). A platform of its own for the browser or Android goes beside them in Platform::create.
// pacesInRealTime() tells a run loop how to drive frames: the window's in real time (Application::runWindowLoop),
// headless ones one animation interval at a time.
#pragma once

#include "engine/geometry.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_WindowEvent;
union SDL_Event;

namespace engine {

struct EngineConfig;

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
    virtual bool isFullscreen() const { return false; }
    // On or off; leaving it gives the window windowedSize back.
    virtual void setFullscreen(bool /*on*/, Size /*windowedSize*/) {}
    // The window's place and size on the desktop and the bounds of its display; empty without a window.
    virtual Rect windowBounds() const { return {}; }
    virtual Rect displayBounds() const { return {}; }
};

class Platform {
public:
    // Headless when cfg.headless, else the desktop window.
    static std::unique_ptr<Platform> create(const EngineConfig& cfg);
    virtual ~Platform() = default;

    // The view's surface at the config's frame size (a window takes its WindowOptions too).
    virtual std::unique_ptr<Surface> openSurface(const std::string& title, const EngineConfig& cfg) = 0;
    // The frame clock: true, frames follow real time (paced by Application::runWindowLoop); false, each frame
    // advances exactly one animation interval, as fast as the driver asks for frames (headless).
    virtual bool pacesInRealTime() const = 0;
    // Input events: the next one from the platform's own source into e, false when there is none now. The
    // window's come from SDL's queue; headless has none of its own (a driver hands its events to
    // Application::handleEvent).
    virtual bool pollEvent(SDL_Event& e) = 0;
    virtual bool hasAudioDevice() const = 0;
    // Whether pictures may decode ahead on loader threads (the config's decodeAhead may still turn it off).
    virtual bool decodesAhead() const = 0;
    // The configured data folder, or the user's (Engine::defaultDataFolder) when none is configured.
    virtual std::filesystem::path dataFolder(const EngineConfig& cfg) const;
};

std::unique_ptr<Platform> makeDesktopPlatform();
std::unique_ptr<Platform> makeHeadlessPlatform();

} // namespace engine
