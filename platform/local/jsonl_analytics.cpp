#include "platform/local/jsonl_analytics.h"

#include <cstdio>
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

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& path, Log& logTo, Clock clockFn, WriteBytes writer)
    : log(logTo), clock(std::move(clockFn)), file(path, std::move(writer)) {
    if (!file.isOpen()) log.error("analytics records are dropped: " + file.openError());
    if (file.cutAtOpen() > 0)
        log.error("analytics file " + path.string() + " ended in a torn record; " + std::to_string(file.cutAtOpen()) +
                  " byte(s) cut off");
}

void JsonlAnalytics::record(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!file.isOpen()) return;
    nlohmann::ordered_json line;
    line["time"] = formatUtcTime(clock());
    line["name"] = name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) line["params"][key] = value;
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (auto failed = file.append(text)) {
        if (!writeFailed) log.error("analytics record not written (" + *failed + ")");
        writeFailed = true;
    } else {
        writeFailed = false;
    }
}

}  // namespace vt
