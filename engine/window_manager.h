// Whether the desktop's window manager puts a window in fullscreen when it is asked to. In a bare X session (a
// kiosk started by xinit, a virtual display) there is no window manager, and a fullscreen request changes
// nothing on the screen while SDL reports the window at the display's size; such a window must cover the
// display itself (engine/platform_desktop.cpp does).
//
//   if (!windowManagerHonoursFullscreen(window)) { /* place and size it over the display */ }
//
// On X11: true when the root window names a running window manager (_NET_SUPPORTING_WM_CHECK) that lists
// _NET_WM_STATE_FULLSCREEN among what it supports (_NET_SUPPORTED). Elsewhere (Wayland, the browser, Android,
// a build without X11) always true. Xlib is reached through the library SDL has loaded, so the game links none.
#pragma once

struct SDL_Window;

namespace engine {

bool windowManagerHonoursFullscreen(SDL_Window* window);

} // namespace engine
