#pragma once
// One thread for the blocking work of the local online services (their SQLite files), and the hand-over
// of every answer to the main thread.
//
// A job runs on the worker, in submission order, and returns the answer to give; the answer runs on the
// main thread in pump(), at the first frame whose clock is at least `latency` (plus the job's own extra
// delay) past the submission; answers due in the same pump run in submission order. pump()
// waits for the worker to finish the jobs that are due, so a headless run on a fixed clock gives the same
// answers in the same frames on any machine.
//
// Jobs touch only what the worker owns (the database connections); answers touch the main thread's state.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/main_thread_queue.h"

namespace vt {

class ServiceWorker {
public:
    using Answer = std::function<void()>;
    using Job = std::function<Answer()>;

    ServiceWorker();
    // Finishes the jobs already submitted (so their writes land), then stops; their answers are dropped.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Main thread: the clock in seconds and how long answers take. Answers already in flight keep the
    // time they still had to wait, measured on the new clock.
    void setClock(std::function<double()> clock);
    void setLatency(double seconds) { latency_ = seconds; }

    // Main thread.
    // extraDelay: seconds this one answer takes beyond the common latency (a slow step of one service).
    void submit(Job job, double extraDelay = 0);
    // An answer that needs no blocking work, given with the same delay and in the same order.
    void answerLater(Answer answer, double extraDelay = 0);
    // Main thread, at the start of a frame. Answers submitted by the answers it runs wait for the next pump.
    // Returns whether any answer ran.
    bool pump();
    size_t inFlight() const { return inFlight_.size(); }

    // Any thread (the game is closing on a signal): no pump waits for the worker any more, and the jobs'
    // statements stop at once (cancelled() is their flag). Answers not yet run never run.
    void interrupt();
    const std::atomic<bool>& cancelled() const { return cancelled_; }

private:
    void loop();
    void runNext();  // the first queued job: on the worker, or in submit() where there are no threads

    std::function<double()> clock_;
    double latency_ = 0;

    // Shared with the worker thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::pair<uint64_t, Job>> jobs_;
    uint64_t finishedThrough_ = 0;
    bool stopping_ = false;
    std::atomic<bool> cancelled_{false};
    MainThreadQueue answers_;  // the worker posts here; pump() drains

    // Main thread only.
    struct Ticket {
        uint64_t id;
        double due;
    };
    uint64_t lastTicket_ = 0;
    std::deque<Ticket> inFlight_;
    std::map<uint64_t, Answer> arrived_;

    bool noThread_ = false;  // the thread could not start: jobs run on the main thread
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace vt
