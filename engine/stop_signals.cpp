/*
 * Turns a termination or interrupt signal into a number that the program can poll. The handler
 * only stores the signal, and stopSignal() reads it until a new StopSignals object resets it to
 * zero. The destructor puts back the actions that the constructor replaced.
 */
#include "engine/stop_signals.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <iterator>

#if !defined(__EMSCRIPTEN__)
#include <signal.h>
#endif

namespace engine {

namespace {

// A volatile sig_atomic_t can be written by a handler that interrupts the code reading it.
volatile std::sig_atomic_t caught = 0;

#if !defined(__EMSCRIPTEN__)
constexpr int kStopSignals[] = {SIGTERM, SIGINT};
struct sigaction previous[std::size(kStopSignals)];

extern "C" void onStopSignal(int signal) { caught = signal; }
#endif

} // namespace

StopSignals::StopSignals() {
    caught = 0;
#if !defined(__EMSCRIPTEN__)
    // When SDL is told to leave signals alone, installed_ keeps its value and no handler is set.
    if (SDL_GetHintBoolean(SDL_HINT_NO_SIGNAL_HANDLERS, SDL_FALSE)) return;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the signal's own action is back: a second one ends a run that does not stop.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &previous[i]);
    installed_ = true;
#endif
}

StopSignals::~StopSignals() {
#if !defined(__EMSCRIPTEN__)
    if (installed_)
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &previous[i], nullptr);
#endif
}

int stopSignal() { return caught; }

const char* signalName(int signal) {
#if !defined(__EMSCRIPTEN__)
    if (signal == SIGTERM) return "SIGTERM";
    if (signal == SIGINT) return "SIGINT";
#endif
    // Each thread has its own buffer, so the returned text lasts until that thread's next call
    // with another unnamed signal.
    static thread_local char text[24];
    std::snprintf(text, sizeof text, "signal %d", signal);
    return text;
}

} // namespace engine
