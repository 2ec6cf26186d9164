#pragma once
// The local date from the system clock, or a date fixed from the command line.
#include <optional>

#include "platform/calendar.h"

namespace vt {

class SystemCalendar final : public Calendar {
public:
    int64_t today() const override;
    void fix(int64_t day) { fixed_ = day; }

private:
    std::optional<int64_t> fixed_;
};

}  // namespace vt
