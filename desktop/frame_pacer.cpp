#include "desktop/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace vt {

void FramePacer::setRate(int framesPerSecond) {
    // The game's "no preference" (zero or negative) is the usual 60.
    int fps = framesPerSecond > 0 ? std::min(framesPerSecond, 1000) : 60;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

double FramePacer::waitForNextFrame() {
    next_ += period_;
    Clock::time_point now = Clock::now();
    if (next_ > now)
        std::this_thread::sleep_until(next_);
    else if (now - next_ > period_ * 4)
        next_ = now;  // far behind: start a fresh schedule instead of rushing to catch up
    Clock::time_point begun = Clock::now();
    double dt = std::chrono::duration<double>(begun - last_).count();
    last_ = begun;
    return std::min(dt, 0.1);
}

double FramePacer::resumeAfterSleep() {
    Clock::time_point now = Clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    next_ = now;
    return dt;
}

double FramePacer::secondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

}  // namespace vt
