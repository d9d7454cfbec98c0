/*
 * Turns SDL events into touches, keys and background changes for the director, and runs the frame
 * loop around them. The platform calls runFrame repeatedly: it drains the event queue, lets the
 * pacing advance the director when a frame is due, then draws and presents. Mouse and finger share
 * one touch at a time, tracked by two flags that going to the background clears. The loop goes on
 * until a frame ends with something other than Next.
 */
#include "engine/application.h"

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/stop_signals.h"
#include "engine/view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

Application::Application(Engine& engine) : engine_(&engine) {}
Application::~Application() = default;

// Returns false only for SDL_QUIT, on which runFrame reports Closed. The view is offered each
// event first, and one it handles goes no further.
bool Application::handleEvent(const SDL_Event& e) {
    Director& director = engine_->director();
    View* view = director.view();
    if (view && view->handleWindowEvent(e)) return true;
    auto toDesign = [&director](int x, int y) {
        return director.windowToScene({static_cast<float>(x), static_cast<float>(y)});
    };
    // Minimising and the system's background notice may both report the same change; the flag lets
    // the callback run once for it. With the touch flags cleared, later moves and the release of
    // that press are ignored.
    auto goBackground = [this] {
        if (inBackground_) return;
        inBackground_ = true;
        mouseDown_ = false;  // the application cancels the touch in progress
        fingerDown_ = false;
        applicationDidEnterBackground();
    };
    auto goForeground = [this] {
        if (!inBackground_) return;
        inBackground_ = false;
        applicationWillEnterForeground();
    };

    // A finger's position is a fraction of the window.
    auto fingerToDesign = [view, &toDesign](const SDL_TouchFingerEvent& f) {
        // In a window 800 wide, x = 0.25 becomes pixel 200, which toDesign then converts like a
        // mouse position.
        const Size win = view ? view->windowSize() : Size{1, 1};
        return toDesign(static_cast<int>(std::lround(f.x * win.width)), static_cast<int>(std::lround(f.y * win.height)));
    };

    // One finger at a time: the first finger down, or the left button, is the touch until it is lifted; SDL's
    // mouse copies of finger events (SDL_TOUCH_MOUSEID) are dropped, the finger events carry that touch.
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_FINGERDOWN:
        if (!mouseDown_ && !fingerDown_) {
            fingerDown_ = true;
            fingerId_ = e.tfinger.fingerId;
            director.touchBegan(fingerToDesign(e.tfinger));
        }
        break;
    case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == fingerId_) director.touchMoved(fingerToDesign(e.tfinger));
        break;
    case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == fingerId_) {
            fingerDown_ = false;
            director.touchEnded(fingerToDesign(e.tfinger));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_ && !fingerDown_) {
            mouseDown_ = true;
            director.touchBegan(toDesign(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) director.touchMoved(toDesign(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
            mouseDown_ = false;
            director.touchEnded(toDesign(e.button.x, e.button.y));
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are ignored, so holding F3 down switches the statistics only once.
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) director.setDisplayStats(!director.displayStats());
        break;
    case SDL_KEYUP: {
        KeyEvent key;
        const SDL_Keycode sym = e.key.keysym.sym;
        // Escape and the system's back key reach the scenes as the same key.
        if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
            key = {Key::Back, "back"};
        } else if (sym == SDLK_BACKSPACE) {
            key = {Key::Backspace, "backspace"};
        } else {
            key = {Key::Other, SDL_GetKeyName(sym)};
        }
        director.keyReleased(key);
        break;
    }
    case SDL_WINDOWEVENT:
        // The window loses the mouse in the middle of a press (another window takes the focus): its release
        // will not come here, so the touch is cancelled.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
            mouseDown_ = false;
            int x = 0, y = 0;
            // A focus event carries no pointer position, so SDL is asked for the last one it
            // knows.
            SDL_GetMouseState(&x, &y);
            director.touchCancelled(toDesign(x, y));
        }
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) goBackground();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) goForeground();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        break;
    case SDL_APP_LOWMEMORY:
        director.releaseMediaNotInUse();
        break;
    default:
        break;
    }
    return true;
}

// Events are handled before the pacing is asked, so input is taken even when no frame is due; such
// a call returns Next without stepping, drawing, waiting or calling frameEnded. Stopped comes only
// from beforeFrame returning false.
Application::FrameEnd Application::runFrame(const FrameHooks& hooks) {
    Director& director = engine_->director();
    Platform& platform = engine_->platform();
    // A stop signal closes the app as its window's close would.
    if (director.isEnding() || stopSignal()) return FrameEnd::Closed;
    // Created on the first frame, with the view the director has by then, and kept for the later
    // ones.
    if (!pacing_) {
        pacing_ = platform.framePacing(director, director.view());
        if (pacing_->holdsScenesForMedia()) director.setWaitsForMedia(true);
    }
    if (hooks.frameStarted) hooks.frameStarted();
    SDL_Event e;
    while (platform.pollEvent(e)) {
        // An event the hook takes never reaches handleEvent, not even SDL_QUIT.
        if (hooks.takesEvent && hooks.takesEvent(e)) continue;
        if (!handleEvent(e)) return FrameEnd::Closed;
    }
    if (!pacing_->due()) return FrameEnd::Next;
    if (hooks.beforeFrame && !hooks.beforeFrame()) return FrameEnd::Stopped;

    pacing_->advance(director, hooks.afterStep);
    // The view and the ending state are read after the advance, since a step may have ended the
    // director.
    View* view = director.view();
    if (platform.drawsFrames() && view && director.isAnimating() && !director.isEnding()) {
        director.drawFrame(view->renderer());  // a stopped loop draws nothing
        view->present();
        engine_->assets().framePresented();
    }
    if (hooks.frameEnded) hooks.frameEnded();
    pacing_->waitForNextFrame();
    return director.isEnding() ? FrameEnd::Closed : FrameEnd::Next;
}

void Application::runFrames(FrameHooks hooks, std::function<void(bool closed)> finished) {
    // Both callbacks hold this result, so it stays valid even if runFrames returns before the last
    // frame. The application itself is captured as a plain pointer and must outlive the frames.
    auto end = std::make_shared<FrameEnd>(FrameEnd::Next);
    engine_->platform().driveFrames(
        [this, hooks = std::move(hooks), end] {
            *end = runFrame(hooks);
            return *end == FrameEnd::Next;
        },
        [end, finished = std::move(finished)] {
            // True stands for Closed, false for a loop that beforeFrame stopped.
            if (finished) finished(*end == FrameEnd::Closed);
        });
}

void Application::restartFrameClock() {
    // Before the first frame there is no pacing yet, and nothing to restart.
    if (pacing_) pacing_->restart();
}

} // namespace engine
