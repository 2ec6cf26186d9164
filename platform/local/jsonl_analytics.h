#pragma once
// Custom-event analytics kept on the device: one JSON object per line, appended to a file, e.g.
//   {"time":"2024-05-01T12:00:00.250Z","name":"level_start","params":{"level":"3"}}
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/analytics.h"
#include "platform/log.h"

namespace vt {

class JsonlAnalytics final : public Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // clock stamps each record; tests pass a fixed one. A file that cannot be opened is logged once and
    // the records are dropped: analytics never stop the game.
    JsonlAnalytics(const std::filesystem::path& file, Log& log, Clock clock = std::chrono::system_clock::now);
    ~JsonlAnalytics() override;
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

    void record(const std::string& name, const std::map<std::string, std::string>& params = {}) override;

private:
    Log& log;
    Clock clock;
    std::FILE* file = nullptr;
    bool writeFailed = false;  // logged once, not on every record
};

// time as ISO-8601 in UTC with milliseconds: "2024-05-01T12:00:00.250Z".
std::string formatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace vt
