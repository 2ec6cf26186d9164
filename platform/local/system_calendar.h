#pragma once
// The local date from the system clock, or a date fixed from the command line.
#include <optional>
#include <string_view>

#include "platform/calendar.h"

namespace vt {

class SystemCalendar final : public Calendar {
public:
    int64_t today() const override;
    void fix(int64_t day) { fixed_ = day; }

private:
    std::optional<int64_t> fixed_;
};

// "YYYY-MM-DD" (four, two and two digits, a real date) as a day number; nullopt otherwise.
std::optional<int64_t> readDate(std::string_view text);

}  // namespace vt
