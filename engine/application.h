// Application: the base of the app object. The platform layer calls it at four moments and runs the frame
// loop in a window in real time.
//
//   class AppShell : public engine::Application { bool applicationDidFinishLaunching() override; ... };
//   app.initGLContextAttrs();  app.applicationDidFinishLaunching();
//   app.runWindowLoop();      // until the director ends; maps SDL events to touches, keys and lifecycle
//   app.runWindowLoop({.takesEvent = ..., .beforeFrame = ..., .afterStep = ...});   // the app's own hooks
//
// Event mapping: left mouse or the first finger on a touch screen = the finger (one at a time; SDL's mouse
// copies of touches are ignored); Escape and the Android Back key (AC_BACK) = Key::Back;
// Backspace = Key::Backspace; F3 toggles the frame statistics; window minimised / restored and SDL's app
// lifecycle events = background / foreground.
#pragma once

#include <cstdint>
#include <functional>

union SDL_Event;

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Translates one SDL event into director input or a lifecycle call. Returns false on quit.
    bool handleEvent(const SDL_Event& e);
    // What a program adds to the window loop; each hook may be empty.
    struct WindowLoopHooks {
        std::function<void()> frameStarted;                  // first thing in every frame
        std::function<bool(const SDL_Event&)> takesEvent;    // true: the event is the program's, not mapped
        std::function<bool()> beforeFrame;                   // after the events; false stops the loop
        std::function<void()> afterStep;                     // after every step of the director
    };
    // The one real-time loop in the view's window: the platform's events (engine/platform.h), paced director
    // steps (a scene comes in once its pictures are ready), drawing, until the director ends or the window
    // closes (true) or beforeFrame stops it (false).
    bool runWindowLoop(const WindowLoopHooks& hooks = {});

private:
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    std::int64_t fingerId_ = 0;  // the SDL_FingerID of the finger that is the touch
    bool inBackground_ = false;
};

} // namespace engine
