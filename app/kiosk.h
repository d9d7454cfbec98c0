// Kiosk mode (--kiosk): nothing a child presses ends the app. In a window it is fullscreen and F11 leaves it
// so; Escape and Backspace never end the app (the title ignores Back); the window's close button (or the
// window manager's close) opens the grown-up's gate, and passing it ends the app. A signal (the system
// shutting down, Ctrl+C in a terminal) still ends the app at once.
//
//   setKioskMode(options.kiosk);                        // before launch
//   applyKioskWindow(*director.view());                 // after launch: fullscreen, locked (a window only)
//   while (SDL_PollEvent(&e)) {
//       if (handleKioskEvent(e)) continue;              // a close request, taken by the gate
//       ...
//   }
//   if (isKioskMode()) return;                          // the title's Back handler
#pragma once

union SDL_Event;

namespace engine {
class View;
}

bool isKioskMode();
// Also tells SDL whether closing the last window quits (it does not in kiosk mode: the gate decides).
void setKioskMode(bool on);

// In kiosk mode, a window: fullscreen, and F11 no longer leaves it. Does nothing otherwise.
void applyKioskWindow(engine::View& view);

// In kiosk mode, a close request of the window opens the grown-up's gate (once: a second request while it
// shows is dropped), and the event is taken: returns true. Every other event, and every event outside kiosk
// mode, is left alone: returns false.
bool handleKioskEvent(const SDL_Event& e);
