#include "audio/output_opener.h"

#include <utility>

namespace vt {

OutputOpener::OutputOpener(Open open, std::function<void()> finished)
    : open_(std::move(open)), finished_(std::move(finished)) {}

OutputOpener::~OutputOpener() {
    if (thread_.joinable()) thread_.join();
}

bool OutputOpener::start(int knownRate, bool subsystemUp) {
    if (thread_.joinable() || !open_) return false;
    done_.store(false, std::memory_order_relaxed);
    thread_ = std::thread([this, knownRate, subsystemUp] {
        OpenedOutput out = open_(knownRate, subsystemUp);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(out);
        }
        done_.store(true, std::memory_order_release);
        if (finished_) finished_();
    });
    return true;
}

std::optional<OpenedOutput> OutputOpener::take() {
    if (!thread_.joinable() || !done_.load(std::memory_order_acquire)) return std::nullopt;
    return wait();
}

std::optional<OpenedOutput> OutputOpener::wait() {
    if (!thread_.joinable()) return std::nullopt;
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<OpenedOutput> out = std::move(result_);
    result_.reset();
    return out;
}

}  // namespace vt
