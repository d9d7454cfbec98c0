// Stop signals: SIGTERM and SIGINT (a test harness, CI, the system shutting down, Ctrl+C) end a run at the next
// frame, or between two lines of a driver script, headless as well as in a window; the run then ends as if the
// app had closed (settings are written through already; the window state is remembered as at any close).
// A second signal of the same kind is not caught: it ends the process at once.
//
//   StopSignals signals;                          // for one run; restores the handlers there were after it
//   if (engine::stopSignal()) ...                 // the signal caught (0: none): end the frames
//   return 128 + engine::stopSignal();           // the shell's status for a run a signal ended
//
// Where the host owns the process's signals (SDL_HINT_NO_SIGNAL_HANDLERS is set: a Java VM, Android) nothing is
// installed and stopSignal() stays 0.
#pragma once

namespace engine {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    bool installed_ = false;
};

// The stop signal caught during the present run; 0 when none was.
int stopSignal();
// "SIGTERM", "SIGINT" or "signal N".
const char* signalName(int signal);

} // namespace engine
