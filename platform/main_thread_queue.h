#pragma once
// Hands answers that worker threads produce to the main thread. A service's worker posts a closure;
// the game loop drains the queue at the start of each frame, so every callback a behaviour sees runs on
// the main thread, between frames, and no behaviour field is ever written from another thread.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace vt {

class MainThreadQueue {
public:
    // Any thread. The closure runs at the next drain().
    void post(std::function<void()> work);
    // Main thread only. Runs, in posting order, what was posted before the call; what those closures
    // post waits for the next drain, so one frame's answers cannot starve the frame.
    // Returns how many closures ran.
    size_t drain();
    size_t pending() const;
    // Runs after every post, on the posting thread and outside the lock: a loop that sleeps between
    // frames is woken by it. Must be safe to call from any thread.
    void setOnPost(std::function<void()> wake);

private:
    mutable std::mutex mutex_;
    std::function<void()> onPost_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace vt
