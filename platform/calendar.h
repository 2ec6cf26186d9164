#pragma once
// Today's date where the player is, for the streaks of days and weeks played.
#include <chrono>
#include <cstdint>

namespace vt {

class Calendar {
public:
    virtual ~Calendar() = default;
    // Days since 1970-01-01 of the local date.
    virtual int64_t today() const = 0;
};

// The day number of a date (days since 1970-01-01).
inline int64_t dayNumber(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}.time_since_epoch().count();
}

// Weeks start on Monday; 1970-01-01 was a Thursday of week 0.
inline int64_t weekOfDay(int64_t day) { return (day + 3 >= 0 ? day + 3 : day - 3) / 7; }

}  // namespace vt
