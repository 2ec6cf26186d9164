/*
 * Runs jobs on one thread and gives their answers back on the main thread at a set time. submit()
 * makes a ticket with a due time and queues the job under the same id; runNext() runs it and posts
 * the answer; pump() picks the due tickets, waits for their jobs and runs the answers. Jobs and
 * progress are shared under mutex_, while tickets and arrived_ belong to the main thread.
 */
#include "platform/local/service_worker.h"

#include <chrono>
#include <system_error>
#include <vector>

namespace vt {

ServiceWorker::ServiceWorker() {
    auto start = std::chrono::steady_clock::now();
    clock_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        // A platform without threads (the web build's page): jobs run in submit(); their answers
        // still wait for the pump that is due.
        noThread_ = true;
    }
}

ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ServiceWorker::interrupt() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    finished_.notify_all();
}

void ServiceWorker::setClock(std::function<double()> clock) {
    const double before = clock_();
    const double after = clock();
    // Keeps the remaining wait: an answer due at 5 when the old clock reads 3 becomes due at 102
    // if the new one reads 100.
    for (Ticket& t : inFlight_) t.due = after + (t.due - before);
    clock_ = std::move(clock);
}

void ServiceWorker::submit(Job job, double extraDelay) {
    uint64_t id = ++lastTicket_;
    inFlight_.push_back({id, clock_() + latency_ + extraDelay});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.emplace_back(id, std::move(job));
    }
    if (noThread_) {
        runNext();
        return;
    }
    wake_.notify_one();
}

void ServiceWorker::answerLater(Answer answer, double extraDelay) {
    submit([answer = std::move(answer)]() mutable { return std::move(answer); }, extraDelay);
}

void ServiceWorker::loop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to write
        }
        runNext();
    }
}

void ServiceWorker::runNext() {
    std::pair<uint64_t, Job> next;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        next = std::move(jobs_.front());
        jobs_.pop_front();
    }
    Answer answer;
    try {
        answer = next.second();
    } catch (...) {
        answer = nullptr;  // the services turn their own failures into answers; this is a last guard
    }
    uint64_t id = next.first;
    // The answer is posted before finishedThrough_ rises, so when the wait in pump() ends on that
    // number, drain() finds the answer there.
    answers_.post([this, id, answer = std::move(answer)]() mutable { arrived_[id] = std::move(answer); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Jobs run one at a time in id order, so this single number covers all earlier ones too.
        finishedThrough_ = id;
    }
    finished_.notify_all();
}

bool ServiceWorker::pump() {
    const double now = clock_();
    // Taken out before any answer runs: an answer may submit again, and that one belongs to a later pump.
    std::vector<uint64_t> due;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (it->due <= now) {
            due.push_back(it->id);
            it = inFlight_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // inFlight_ is in submission order, so the last due id is the highest, and waiting for it
        // covers the rest.
        finished_.wait(lock, [&] { return finishedThrough_ >= due.back() || cancelled_; });
    }
    answers_.drain();
    for (uint64_t id : due) {
        auto it = arrived_.find(id);
        // After interrupt() the wait can end before the job does. Its ticket is already gone, so
        // that answer is not run.
        if (it == arrived_.end()) continue;
        Answer answer = std::move(it->second);
        arrived_.erase(it);
        if (answer) answer();
    }
    return true;
}

}  // namespace vt
