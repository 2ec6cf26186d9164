#include "platform/notice.h"

#include <utility>

namespace vt {

void NoticeBoard::post(std::string text, double seconds) {
    std::lock_guard lock(mutex_);
    history_.push_back(text);
    if (history_.size() > 32) history_.erase(history_.begin());
    latest_ = Notice{std::move(text), seconds, ++serial_};
}

std::optional<Notice> NoticeBoard::latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

std::vector<std::string> NoticeBoard::history() const {
    std::lock_guard lock(mutex_);
    return history_;
}

}  // namespace vt
