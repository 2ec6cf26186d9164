#pragma once
// Short notices for the player ("Text copied to the clipboard", "progress could not be saved"): any part
// of the program posts one; the scene shows the latest in a small toast for a few seconds (see
// screens/notice_toast.h). Posting is safe from any thread; the toast reads on the main thread.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vt {

struct Notice {
    std::string text;      // one or two lines, split at the first '\n'
    double seconds = 0;    // how long it stays on screen, in game time
    uint64_t serial = 0;   // grows by one with every post; 0 is never used
};

class NoticeBoard {
public:
    static constexpr double kDefaultSeconds = 3.5;

    void post(std::string text, double seconds = kDefaultSeconds);
    // The last notice posted, if any.
    std::optional<Notice> latest() const;
    // Every text posted, oldest first (the most recent 32), for the log of a test.
    std::vector<std::string> history() const;

private:
    mutable std::mutex mutex_;
    std::optional<Notice> latest_;
    std::vector<std::string> history_;
    uint64_t serial_ = 0;
};

}  // namespace vt
