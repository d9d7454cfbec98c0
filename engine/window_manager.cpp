/*
 * Asks the X server, through the connection SDL already holds, whether a fullscreen request would
 * be acted on. The Xlib functions are looked up at run time, and rootProperty uses them to read
 * two lists from the root window: first the window manager's check window, then the atoms it
 * supports. Not being able to ask (no X11 window, no library) answers true; an X server that lacks
 * the expected answer gives false.
 */
#include "engine/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using InternAtom = Atom (*)(Display*, const char*, Bool);
using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                  unsigned long*, unsigned char**);
using Free = int (*)(void*);
using DefaultRoot = Window (*)(Display*);

constexpr Atom kAtomType = 4;     // XA_ATOM
constexpr Atom kWindowType = 33;  // XA_WINDOW

struct Xlib {
    void* library = nullptr;
    InternAtom internAtom = nullptr;
    GetWindowProperty getWindowProperty = nullptr;
    Free free = nullptr;
    DefaultRoot defaultRoot = nullptr;

    // A library that does not load leaves every pointer null, which usable() reports; nothing may
    // be called through this struct before that check.
    Xlib() {
        library = SDL_LoadObject("libX11.so.6");
        if (!library) return;
        internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(library, "XInternAtom"));
        getWindowProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(library, "XGetWindowProperty"));
        free = reinterpret_cast<Free>(SDL_LoadFunction(library, "XFree"));
        defaultRoot = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(library, "XDefaultRootWindow"));
    }
    ~Xlib() {
        if (library) SDL_UnloadObject(library);
    }
    bool usable() const { return internAtom && getWindowProperty && free && defaultRoot; }
};

// The root window's property as a list of 32-bit items of the given type (X hands them back as longs).
template <typename Item>
bool rootProperty(const Xlib& x, Display* display, const char* name, Atom type, Item* out, unsigned long& count,
                  unsigned long capacity) {
    // True means only look the name up: an atom nobody has interned comes back as None, so no
    // window can carry that property.
    const Atom property = x.internAtom(display, name, True);
    if (property == None) return false;
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so capacity is also the number of items: 1 asks for a
    // single window id.
    const int status = x.getWindowProperty(display, x.defaultRoot(display), property, 0, static_cast<long>(capacity),
                                           False, type, &actualType, &format, &items, &after, &data);
    if (status != Success || !data) return false;
    count = 0;
    if (actualType == type && format == 32)
        for (; count < items && count < capacity; ++count) out[count] = static_cast<Item>(reinterpret_cast<long*>(data)[count]);
    // Xlib allocated the data, so it is released here even when type or format did not match and
    // nothing was copied.
    x.free(data);
    return count > 0;
}

} // namespace

bool windowManagerHonoursFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct before filling it, so it must be set before the call
    // below.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    const Xlib x;
    if (!x.usable()) return true;
    Display* display = info.info.x11.display;
    Window manager = None;
    unsigned long count = 0;
    if (!rootProperty(x, display, "_NET_SUPPORTING_WM_CHECK", kWindowType, &manager, count, 1) || manager == None)
        return false;
    const Atom fullscreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (fullscreen == None) return false;
    constexpr unsigned long kMostAtoms = 1024;
    Atom supported[kMostAtoms];
    if (!rootProperty(x, display, "_NET_SUPPORTED", kAtomType, supported, count, kMostAtoms)) return false;
    for (unsigned long i = 0; i < count; ++i)
        if (supported[i] == fullscreen) return true;
    return false;
}

#else

bool windowManagerHonoursFullscreen(SDL_Window* /*window*/) { return true; }

#endif

} // namespace engine
