/*
 * Builds SDL events for scripted touches, keys and lifecycle changes and hands them directly to
 * the app shell, without going through SDL's event queue. Touches take the form of left mouse
 * button events in window pixels. Nothing is remembered between calls, so the caller must send a
 * touch's down, moves and up in a sensible order.
 */
#include "app/driver_input.h"

#include "app/app_shell.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/view.h"

#include <SDL.h>

#include <cmath>

namespace {

// Falls back from mouse focus to keyboard focus, then to 0, which is no window's ID in SDL.
Uint32 windowId() {
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    return window ? SDL_GetWindowID(window) : 0;
}

void deliver(const SDL_Event& e) {
    if (AppShell* app = appShell()) app->handleEvent(e);
}

// The two special names are matched before SDL's own lookup. A name SDL doesn't know gives
// SDLK_UNKNOWN, which isKnownKeyName and sendKey both test for.
SDL_Keycode keycodeOf(const std::string& name) {
    if (name == "back") return SDLK_AC_BACK;
    if (name == "backspace") return SDLK_BACKSPACE;
    return SDL_GetKeyFromName(name.c_str());
}

} // namespace

void sendTouch(TouchPhase phase, engine::Vec2 designPoint) {
    if (!engine::Engine::exists()) return;
    const engine::View* view = engine::Engine::get().director().view();
    if (!view) return;
    const engine::Vec2 px = engine::Engine::get().director().sceneToWindow(designPoint);
    // Rounds to the nearest pixel; a plain cast would turn 99.6 into 99.
    const Sint32 x = static_cast<Sint32>(std::lround(px.x));
    const Sint32 y = static_cast<Sint32>(std::lround(px.y));

    SDL_Event e{};
    switch (phase) {
    case TouchPhase::Down:
    case TouchPhase::Up:
        e.type = phase == TouchPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == TouchPhase::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        break;
    case TouchPhase::Move:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.which = 0;
        // Marks the left button as held, so the motion reads as a drag and not as hovering.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        break;
    // The director's point is converted back from the rounded pixels, so it matches the release
    // event that follows.
    case TouchPhase::Cancel:
        // The platform layer has no event for a touch the system takes away; the director gets the cancel
        // directly, and the button is released after it so the platform's own state stays consistent (the
        // release ends nothing: the cancel has already closed the touch).
        engine::Engine::get().director().touchCancelled(engine::Engine::get().director().windowToScene({float(x), float(y)}));
        e.type = SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        break;
    }
    // The type and timestamp lead every SDL event structure, so this sets the time for button and
    // motion events alike.
    e.common.timestamp = SDL_GetTicks();
    deliver(e);
}

bool isKnownKeyName(const std::string& name) { return keycodeOf(name) != SDLK_UNKNOWN; }

void sendKey(const std::string& name) {
    const SDL_Keycode key = keycodeOf(name);
    if (key == SDLK_UNKNOWN) return;
    SDL_Event e{};
    // No SDL_KEYDOWN comes first, so code waiting for a press won't react.
    e.type = SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = windowId();
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = KMOD_NONE;
    deliver(e);
}

void sendBackground() {
    SDL_Event e{};
    // Only the first of SDL's two background events is sent; SDL_APP_DIDENTERBACKGROUND does not
    // follow.
    e.type = SDL_APP_WILLENTERBACKGROUND;
    e.common.timestamp = SDL_GetTicks();
    deliver(e);
}

void sendForeground() {
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    e.common.timestamp = SDL_GetTicks();
    deliver(e);
}
