#include "platform/testing/recording_log.h"

namespace vt {

void RecordingLog::info(std::string_view line) {
    std::lock_guard lock(mutex);
    kept.push_back({LogLine::Level::Info, std::string(line)});
}

void RecordingLog::error(std::string_view line) {
    std::lock_guard lock(mutex);
    kept.push_back({LogLine::Level::Error, std::string(line)});
}

std::vector<LogLine> RecordingLog::lines() const {
    std::lock_guard lock(mutex);
    return kept;
}

std::vector<std::string> RecordingLog::errors() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& line : kept) {
        if (line.level == LogLine::Level::Error) out.push_back(line.text);
    }
    return out;
}

bool RecordingLog::contains(std::string_view text) const {
    std::lock_guard lock(mutex);
    for (const auto& line : kept) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

size_t RecordingLog::errorCount() const { return errors().size(); }

void RecordingLog::clear() {
    std::lock_guard lock(mutex);
    kept.clear();
}

}  // namespace vt
