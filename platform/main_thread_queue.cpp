#include "platform/main_thread_queue.h"

#include <utility>

namespace vt {

void MainThreadQueue::post(std::function<void()> work) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
        wake = onPost_;
    }
    if (wake) wake();
}

void MainThreadQueue::setOnPost(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    onPost_ = std::move(wake);
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        due.swap(queue_);
    }
    for (auto& work : due) work();
    return due.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace vt
