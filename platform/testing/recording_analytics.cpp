#include "platform/testing/recording_analytics.h"

namespace vt {

std::vector<std::string> RecordingAnalytics::names() const {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.name);
    return out;
}

size_t RecordingAnalytics::count(const std::string& name) const {
    size_t n = 0;
    for (const auto& r : records) n += r.name == name ? 1 : 0;
    return n;
}

}  // namespace vt
