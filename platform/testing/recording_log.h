#pragma once
// A log that keeps every line, for tests that check what was reported.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/log.h"

namespace vt {

struct LogLine {
    enum class Level { Info, Error };
    Level level;
    std::string text;
};

class RecordingLog final : public Log {
public:
    void info(std::string_view line) override;
    void error(std::string_view line) override;

    // Copies, so a test may read while another thread still writes.
    std::vector<LogLine> lines() const;
    std::vector<std::string> errors() const;
    // Whether any line, of either level, contains text.
    bool contains(std::string_view text) const;
    size_t errorCount() const;
    void clear();

private:
    // Service completions may log from other threads, as on a device.
    mutable std::mutex mutex;
    std::vector<LogLine> kept;
};

}  // namespace vt
