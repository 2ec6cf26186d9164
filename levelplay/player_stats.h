#pragma once
// What the player has done, for the level select and the stats page: per level the solves, best
// time, fewest moves and hints; the days on which something was solved, for the streaks and the
// calendar. Kept as a JSON document of its own, apart from the stored progress, which it never
// touches.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "common/text_result.h"

namespace vt {

struct LevelRecord {
    int solves = 0;
    double bestSeconds = 0;  // of the fastest solve
    int fewestMoves = 0;
    int fewestHints = 0;     // 0: solved at least once without a hint
    int hints = 0;           // hints used over every solve
};

class PlayerStats {
public:
    // The daily and weekly puzzles are recorded under these keys besides the numbered levels.
    static constexpr int32_t kDaily = -1;
    static constexpr int32_t kWeekly = -2;

    // Reads the document; a message on a text that is not one (nothing is half read).
    static TextResult<PlayerStats> parse(std::string_view text);
    std::string toJson() const;

    void recordSolve(int32_t level, double seconds, int moves, int hints, int64_t day);
    const LevelRecord* level(int32_t index) const;

    int solvedLevels() const;  // numbered levels solved at least once
    int totalSolves() const;
    int totalHints() const;
    bool solvedOn(int64_t day) const { return days_.count(day) > 0; }
    // Days (weeks) in a row with a solve, up to today (this week); a streak whose last day is
    // yesterday (last week) still stands, since today may yet add to it.
    int dailyStreak(int64_t today) const;
    int weeklyStreak(int64_t today) const;

private:
    std::map<int32_t, LevelRecord> levels_;
    std::set<int64_t> days_;
};

}  // namespace vt
