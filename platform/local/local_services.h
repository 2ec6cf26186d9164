#pragma once
// The local stand-in for the cloud event log on a desktop with no network: it keeps a record.
#include "platform/analytics.h"
#include "platform/event_log.h"

namespace vt {

// Event-log records go to the same analytics file, marked as coming from the event log.
class LocalEventLog final : public EventLog {
public:
    explicit LocalEventLog(Analytics& sink) : sink_(sink) {}
    void logEvent(const std::string& name) override { sink_.record(name, {{"sink", "eventlog"}}); }

private:
    Analytics& sink_;
};

}  // namespace vt
