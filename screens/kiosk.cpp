/*
 * Holds one kiosk flag that the window set-up and the event filter both read, so it must be set
 * before either runs; while it is off, both do nothing.
 */
#include "screens/kiosk.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/view.h"
#include "screens/grown_up_gate.h"

#include <SDL.h>

namespace {
bool kiosk = false;
}

bool isKioskMode() { return kiosk; }

void setKioskMode(bool on) {
    kiosk = on;
    // Otherwise SDL follows the last window's close event with SDL_QUIT, which would bypass the
    // gate.
    if (on) SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    else SDL_ResetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
}

void applyKioskWindow(engine::View& view) {
    if (!kiosk || view.isHeadless()) return;
    view.setFullscreen(true);
    view.setFullscreenLocked(true);
}

bool handleKioskEvent(const SDL_Event& e) {
    if (!kiosk || e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
    engine::Engine& engine = engine::Engine::get();
    GrownUpGate::open(engine, [&engine] { engine.director().end(); });
    return true;
}
