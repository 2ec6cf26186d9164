#pragma once
// Keeps the loop at the frame rate the game asks for by sleeping until each frame's due time.
// A buffer swap cannot be relied on to wait (no vertical sync under a virtual X server, or a
// driver that ignores the swap interval), so the pacing never depends on it.
#include <chrono>

namespace vt {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int framesPerSecond) { setRate(framesPerSecond); }
    void setRate(int framesPerSecond);
    // Sleeps until the next frame is due and returns the seconds since the previous frame began,
    // capped so that a stall (a dragged window, a debugger) does not become one huge step.
    double waitForNextFrame();
    // After the loop slept in the event wait: the seconds since the previous frame began, all of
    // them (game time keeps up with the clock, so what was due during the sleep is due now), and a
    // fresh schedule from now.
    double resumeAfterSleep();
    Clock::time_point lastFrameBegan() const { return last_; }
    double secondsSinceStart() const;

private:
    Clock::duration period_{};
    Clock::time_point start_ = Clock::now();
    Clock::time_point next_ = start_;
    Clock::time_point last_ = start_;
};

}  // namespace vt
