#pragma once
// The daily and weekly puzzles the game makes itself when no remote configuration is set up: one
// puzzle per local calendar day and one per ISO week, the same for every player, each with exactly
// one solution. Made by the level generator, seeded from the date.
#include <optional>
#include <string>
#include <string_view>

#include "levelmodel/piece_set.h"

namespace vt {

struct CalendarDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
};

// "YYYY-MM-DD", a real date from year 1 to 9999; nothing else.
std::optional<CalendarDate> parseCalendarDate(std::string_view text);
std::string calendarDateText(const CalendarDate& date);
CalendarDate localToday();

struct IsoWeek {
    int year = 0;  // the ISO year: the year of the week's Thursday
    unsigned week = 0;
};
IsoWeek isoWeekOf(const CalendarDate& date);

// The level texts of "level6000" and "level6666" for a date. Throw std::runtime_error when the
// generator gives a text without exactly one solution, or one a simple strategy solves
// (level_strategies.h); it never should.
std::string dailyPuzzle(const PieceSet& pieces, const CalendarDate& date);
std::string weeklyPuzzle(const PieceSet& pieces, const CalendarDate& date);

}  // namespace vt
