#pragma once
// The cloud SDK's event-log analytics: named events without parameters.
#include <string>

namespace vt {

class EventLog {
public:
    static constexpr const char* kShareEvent = "share";  // the predefined share event

    virtual ~EventLog() = default;
    virtual void logEvent(const std::string& name) = 0;
};

}  // namespace vt
