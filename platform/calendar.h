#pragma once
// Today's date where the player is, for the streaks of days and weeks played.
#include <cstdint>

namespace vt {

class Calendar {
public:
    virtual ~Calendar() = default;
    // Days since 1970-01-01 of the local date.
    virtual int64_t today() const = 0;
};

// Weeks start on Monday; 1970-01-01 was a Thursday of week 0.
inline int64_t weekOfDay(int64_t day) { return (day + 3 >= 0 ? day + 3 : day - 3) / 7; }

}  // namespace vt
