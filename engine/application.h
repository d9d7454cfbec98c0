// Application: the base of the app object. The platform layer calls it at four moments, and it runs the
// program's frames: one frame is runFrame, and runFrames has the platform drive it (engine/platform.h).
//
//   class AppShell : public engine::Application { bool applicationDidFinishLaunching() override; ... };
//   AppShell app(engine);     // the engine whose director, platform and assets the frames run on
//   app.initGLContextAttrs();  app.applicationDidFinishLaunching();
//   app.runFrames({.beforeFrame = ..., .afterStep = ...}, [](bool closed) { ... });   // the app's own hooks
//
// One frame: the platform's events (mapped to touches, keys and lifecycle), then, when the platform's frame
// clock says a frame is due, beforeFrame, the director's steps as the clock paces them, drawing and presenting
// where the platform draws frames, frameEnded, and the wait to the next frame where the platform blocks.
// The desktop window and Android step by the real time since the last frame and sleep to the next; headless
// steps exactly one interval a frame and draws nothing; the browser steps by the real time since its last frame
// callback (the same pacer as the desktop) and never sleeps.
//
// Event mapping: left mouse or the first finger on a touch screen = the finger (one at a time; SDL's mouse
// copies of touches are ignored); Escape and the Android Back key (AC_BACK) = Key::Back;
// Backspace = Key::Backspace; F3 toggles the frame statistics; window minimised / restored and SDL's app
// lifecycle events = background / foreground; the system's low-memory warning frees the media no scene holds
// (Director::releaseMediaNotInUse); a lost render device and resizes go to the view (View::handleWindowEvent).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

union SDL_Event;

namespace engine {

class Engine;
class FramePacing;

class Application {
public:
    explicit Application(Engine& engine);
    virtual ~Application();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Translates one SDL event into director input or a lifecycle call. Returns false on quit.
    bool handleEvent(const SDL_Event& e);
    // What a program adds to its frames; each hook may be empty.
    struct FrameHooks {
        std::function<void()> frameStarted;                  // first thing in every frame
        std::function<bool(const SDL_Event&)> takesEvent;    // true: the event is the program's, not mapped
        std::function<bool()> beforeFrame;                   // after the events of a due frame; false stops
        std::function<void()> afterStep;                     // after every step of the director
        std::function<void()> frameEnded;                    // after a due frame is drawn
    };
    enum class FrameEnd {
        Next,     // the frames go on
        Closed,   // the director has ended, or the window or app closed
        Stopped,  // beforeFrame stopped them
    };
    // One frame (see above). The frame clock is the platform's, made at the first frame.
    FrameEnd runFrame(const FrameHooks& hooks);
    // runFrame once a frame, as the platform drives it, until it ends; then finished(true when closed, false
    // when beforeFrame stopped the frames). The desktop, headless and Android return after finished; the
    // browser returns at once and calls finished from its last frame.
    void runFrames(FrameHooks hooks, std::function<void(bool closed)> finished);
    // The frame clock starts counting afresh (the frames stood still, e.g. on a hidden page).
    void restartFrameClock();

protected:
    Engine& engine() const { return *engine_; }

private:
    Engine* engine_;
    std::unique_ptr<FramePacing> pacing_;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    std::int64_t fingerId_ = 0;  // the SDL_FingerID of the finger that is the touch
    bool inBackground_ = false;
};

} // namespace engine
