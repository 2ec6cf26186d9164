#pragma once
// Analytics that keep every record, for tests of what the game reports.
#include <map>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace vt {

struct AnalyticsRecord {
    std::string name;
    std::map<std::string, std::string> params;

    bool operator==(const AnalyticsRecord&) const = default;
};

class RecordingAnalytics final : public Analytics {
public:
    void record(const std::string& name, const std::map<std::string, std::string>& params = {}) override {
        records.push_back({name, params});
    }

    std::vector<std::string> names() const;
    size_t count(const std::string& name) const;

    std::vector<AnalyticsRecord> records;
};

}  // namespace vt
