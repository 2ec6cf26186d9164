#include "platform/local/jsonl_analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace vt {

std::string formatUtcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto millis = floor<milliseconds>(time);
    auto secs = floor<seconds>(millis);
    std::time_t t = system_clock::to_time_t(secs);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>((millis - secs).count()));
    return text;
}

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& path, Log& logTo, Clock clockFn)
    : log(logTo), clock(std::move(clockFn)) {
    file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        log.error("analytics records are dropped: cannot open " + path.string() + ": " + std::strerror(errno));
    }
}

JsonlAnalytics::~JsonlAnalytics() {
    if (file != nullptr) std::fclose(file);
}

void JsonlAnalytics::record(const std::string& name, const std::map<std::string, std::string>& params) {
    if (file == nullptr) return;
    nlohmann::ordered_json line;
    line["time"] = formatUtcTime(clock());
    line["name"] = name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) line["params"][key] = value;
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // One write per record and a flush, so a crash loses at most the record being written.
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    if (!ok && !writeFailed) {
        writeFailed = true;
        log.error("analytics record not written: " + std::string(std::strerror(errno)));
    }
}

}  // namespace vt
