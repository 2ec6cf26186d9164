#pragma once
// Custom-event analytics kept on the device: one JSON object per line, appended to a file, e.g.
//   {"time":"2024-05-01T12:00:00.250Z","name":"level_start","params":{"level":"3"}}
// Each record is one write of the whole line; a torn last line left by a crash is cut off at open.
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/analytics.h"
#include "platform/local/line_file.h"
#include "common/log.h"

namespace vt {

class JsonlAnalytics final : public Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // clock stamps each record; tests pass a fixed one. A file that cannot be opened is logged once and
    // the records are dropped: analytics never stop the game. writer replaces the byte writer in tests.
    JsonlAnalytics(const std::filesystem::path& file, Log& log, Clock clock = std::chrono::system_clock::now,
                   WriteBytes writer = {});
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

    void record(const std::string& name, const std::map<std::string, std::string>& params = {}) override;

private:
    Log& log;
    Clock clock;
    LineFile file;
    bool writeFailed = false;  // logged once, not on every record
};

// time as ISO-8601 in UTC with milliseconds: "2024-05-01T12:00:00.250Z".
std::string formatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace vt
