/*
 * Chooses the start rules for a target and fills in the window settings for a device.
 */
#include "app/start_target.h"

#include "app/desktop_window.h"

StartRules startRules(StartTarget target) {
    if (target == StartTarget::Android) return {.needsDisplay = false, .placesDesktopWindow = false};
    return {};
}

void placeDeviceWindow(engine::EngineConfig& config) {
    // Clears every window setting first, so none made earlier survives.
    config.window = {};
    config.window.name = kWindowName;
    config.window.fullscreen = true;
    config.window.resizable = false;
    config.window.orientations = kLandscapeOrientations;
}
