#pragma once
// SIGINT, SIGTERM and SIGHUP end the game within kStopSeconds, whatever a worker is doing.
//
// The handler only notes the signal and wakes a watcher thread. The watcher runs the stop hooks (they
// end the waits of the main thread on workers and ask the loop to end), and the main thread then ends
// the run as at quit, saving first. Should the shutdown still not be over kStopSeconds after the
// signal (a worker that no hook can stop), the watcher ends the process itself, with status 1.
#include <csignal>
#include <functional>

namespace vt {

class StopSignals {
public:
#ifdef VT_SANITIZED_BUILD
    // The sanitizers slow the whole shutdown (freeing every object, the window, the databases), not
    // only a worker: the limit is for a hang, so it grows with them.
    static constexpr double kStopSeconds = 6.0;
#else
    static constexpr double kStopSeconds = 1.5;
#endif

    // Call first in main, before any other thread starts. Later calls do nothing.
    static void watch();
    // The signal that came, 0 while none did. Safe anywhere.
    static int received();
    static const volatile std::sig_atomic_t* flag();
    // Any thread: runs on the watcher once a signal comes (at once if one already came). Replaces the
    // hook set before; an empty one clears it (call that before what the hook uses goes away).
    static void setOnStop(std::function<void()> hook);
    // Main thread, when the shutdown is over: the watcher no longer ends the process.
    static void shutdownDone();
};

}  // namespace vt
