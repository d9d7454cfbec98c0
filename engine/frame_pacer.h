// FramePacer: real-time pacing of a window's frame loop. Each frame the director advances by the real time
// since the previous frame, in steps of at most Director::kMaxStepSeconds (a 250 ms stall becomes three steps
// of 83 ms, so no animation jumps past its end in one step); after present the pacer sleeps to the next frame
// of the interval with sub-millisecond precision (no busy wait), or only nearly so when presenting waits for
// the display's vertical sync (when frames come faster than the interval all the same, present does not wait
// and the pacer sleeps the whole way). A gap longer than kMaxCatchUpSeconds (a debugger, a suspended process) is not
// caught up. Headless runs do not use it: they step exactly one interval per frame. The browser's page uses it
// with its own clock and no sleep (the browser's frame callback waits for the display), never calling
// waitForNextFrame.
//
//   FramePacer pacer(director.animationInterval(), view->hasVsync());
//   while (running) {
//       pollEvents();
//       pacer.advance([&](double dt) { director.stepFrame(dt); });
//       draw(); present();
//       pacer.waitForNextFrame();
//   }
//
// The clock and the sleep can be replaced (tests drive a fake clock).
#pragma once

#include <functional>

namespace engine {

class FramePacer {
public:
    using Clock = std::function<double()>;       // monotonic seconds
    using Sleep = std::function<void(double)>;   // sleeps about that many seconds
    static constexpr double kMaxCatchUpSeconds = 1.0;
    // How much earlier than the frame's deadline the pacer wakes when present waits for vertical sync.
    static constexpr double kVsyncMarginSeconds = 0.002;

    explicit FramePacer(double interval, bool vsync = false, Clock clock = {}, Sleep sleep = {});
    // Calls step(dt) for the real time since the last call (the first call: one interval), split into equal
    // steps of at most Director::kMaxStepSeconds.
    void advance(const std::function<void(double)>& step);
    // Sleeps until the next frame is due (a late frame does not sleep).
    void waitForNextFrame();
    // Starts counting afresh (after the loop stood still, e.g. in the background).
    void restart();

    static double steadySeconds();
    static void preciseSleep(double seconds);

private:
    double interval_;
    bool vsync_;
    Clock clock_;
    Sleep sleep_;
    double last_ = -1;       // clock at the last advance
    double meanFrame_ = 0;   // running mean of the frame period, while vertical sync is trusted
    int frames_ = 0;
};

} // namespace engine
