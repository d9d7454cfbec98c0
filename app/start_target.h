// Where the game starts, and what that decides before the engine is built. On a desktop the window is placed
// on a display that DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER names (app/desktop_window.h) and remembered
// between runs. On Android the app has SDL's one surface and no display variable: the window fills it (full
// screen, immersive: no status or navigation bar), cannot be resized, keeps to landscape either way up, and the
// frame is whatever size the device gives the surface (the view takes it; later changes come as resizes).
//
//   const StartRules rules = startRules(kBuildTarget);
//   if (rules.needsDisplay && !displayAvailable()) ...          // refuse to start, with the ways to run
//   rules.placesDesktopWindow ? placeDesktopWindow(config, options) : placeDeviceWindow(config);
#pragma once

#include "engine/engine.h"

enum class StartTarget { Desktop, Android };

#if defined(__ANDROID__)
inline constexpr StartTarget kBuildTarget = StartTarget::Android;
#else
inline constexpr StartTarget kBuildTarget = StartTarget::Desktop;
#endif

// The two landscape orientations, in the words of SDL's orientation hint.
inline constexpr const char* kLandscapeOrientations = "LandscapeLeft LandscapeRight";

struct StartRules {
    bool needsDisplay = true;         // a window needs a display named by the environment
    bool placesDesktopWindow = true;  // sized and placed on the desktop, and remembered in the data folder
};

StartRules startRules(StartTarget target);

// The device's one window: full screen, not resizable, landscape (see above).
void placeDeviceWindow(engine::EngineConfig& config);
