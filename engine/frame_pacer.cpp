/*
 * Turns clock readings into step calls and sleeps. Both the next elapsed time and the wait's
 * deadline count from last_, which advance stamps, so the loop calls advance first and waits after
 * drawing.
 */
#include "engine/frame_pacer.h"

#include "engine/director.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

FramePacer::FramePacer(double interval, bool vsync, Clock clock, Sleep sleep)
    : interval_(interval > 0 ? interval : 1.0 / 60.0),
      vsync_(vsync),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)),
      sleep_(sleep ? std::move(sleep) : Sleep(preciseSleep)) {}

double FramePacer::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FramePacer::preciseSleep(double seconds) {
    // The kernel's timer wakes within tens of microseconds; no spinning.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Negative means no earlier frame: the next advance counts one interval, and waiting returns at
// once until then.
void FramePacer::restart() { last_ = -1; }

void FramePacer::advance(const std::function<void(double)>& step) {
    const double now = clock_();
    double elapsed = last_ < 0 ? interval_ : now - last_;
    last_ = now;
    if (elapsed <= 0) return;
    if (vsync_ && elapsed < kMaxCatchUpSeconds) {
        // Presents that return at once leave frames shorter than the interval: stop counting on them.
        meanFrame_ = frames_++ == 0 ? elapsed : meanFrame_ * 0.9 + elapsed * 0.1;
        // At 1/60 s the limit is 15.8 ms; once dropped, vsync_ stays off, even after restart.
        if (frames_ >= 30 && meanFrame_ < interval_ * 0.95) vsync_ = false;
    }
    if (elapsed > kMaxCatchUpSeconds) elapsed = interval_;
    // The 1e-9 keeps rounding just above a whole quotient from adding a step.
    const int steps = static_cast<int>(std::ceil(elapsed / Director::kMaxStepSeconds - 1e-9));
    const double dt = elapsed / steps;
    for (int i = 0; i < steps; ++i) step(dt);
}

void FramePacer::waitForNextFrame() {
    if (last_ < 0) return;
    // Work since advance shortens the sleep: 5 ms at 1/60 s leaves 11.7 ms, or 9.7 with vsync_.
    const double due = last_ + interval_ - (vsync_ ? kVsyncMarginSeconds : 0.0);
    const double wait = due - clock_();
    if (wait > 0) sleep_(wait);
}

} // namespace engine
