/*
 * Turns a calendar date into the text of a daily or weekly puzzle. The date becomes a number, the
 * number and a constant for the puzzle kind are mixed into a seed, and the generator's text is
 * handed back only after it has been parsed, built and solved again. No state is kept between
 * calls, so a date leads to the same seed each time, and changing the numbering or the mixing
 * changes the puzzles.
 */
#include "levelgen/daily_puzzles.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "levelgen/level_generator.h"
#include "levelgen/level_solver.h"
#include "levelgen/level_strategies.h"

namespace vt {

namespace {

// Middle of the curve: the daily between the early and the late numbered levels, the weekly harder.
constexpr double kDailyDifficulty = 0.5;
constexpr double kWeeklyDifficulty = 0.75;

std::chrono::year_month_day ymdOf(const CalendarDate& d) {
    return std::chrono::year{d.year} / std::chrono::month{d.month} / std::chrono::day{d.day};
}

// A seed per puzzle kind and calendar number, mixed so that neighbouring days are unrelated.
std::uint64_t seedOf(std::uint64_t kind, std::uint64_t number) {
    // Each step can be undone modulo 2^64 (an odd multiplier, an xor with a right shift), so
    // within one kind two different numbers never share a seed.
    std::uint64_t z = kind ^ (number * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The one place the generator is called for the puzzles; its result is checked, not trusted.
std::string checkedPuzzle(const PieceSet& pieces, std::uint64_t seed, double difficulty, const std::string& what) {
    std::string text = generateLevel(pieces, seed, difficulty);
    TextResult<LevelDefinition> level = parseLevel(text);
    if (!level) throw std::runtime_error(what + ": the generator wrote a bad level: " + level.error());
    TextResult<Puzzle> puzzle = vt::makePuzzle(level.value(), pieces);
    if (!puzzle) throw std::runtime_error(what + ": " + puzzle.error());
    if (countSolutions(puzzle.value(), 2) != 1) throw std::runtime_error(what + " has not exactly one solution");
    if (std::optional<SimpleStrategy> easy = simpleStrategyFor(puzzle.value()))
        throw std::runtime_error(what + " falls to " + strategyName(*easy));
    return text;
}

}  // namespace

std::optional<CalendarDate> parseCalendarDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Succeeds only if the whole field is digits: "1a" stops at the "a", so end falls short and
    // the date is refused.
    auto number = [&](size_t from, size_t len, int& out) {
        auto [end, ec] = std::from_chars(text.data() + from, text.data() + from + len, out);
        return ec == std::errc() && end == text.data() + from + len;
    };
    int y = 0, m = 0, d = 0;
    // from_chars accepts a minus sign, so "-001" reads as -1; the lower bounds turn it away before
    // the casts to unsigned.
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || y < 1 || m < 1 || d < 1) return std::nullopt;
    CalendarDate date{y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
    // Catches days the month does not have: 2023-02-29 is refused, 2024-02-29 passes.
    if (!ymdOf(date).ok()) return std::nullopt;
    return date;
}

std::string calendarDateText(const CalendarDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", d.year, d.month, d.day);
    return buf;
}

CalendarDate localToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)};
}

IsoWeek isoWeekOf(const CalendarDate& date) {
    using namespace std::chrono;
    sys_days day{ymdOf(date)};
    unsigned weekday = std::chrono::weekday{day}.iso_encoding();  // Monday 1 ... Sunday 7
    // The week belongs to the year of its Thursday. For Friday 2021-01-01 the weekday is 5, so
    // this steps back to 2020-12-31; that is 365 days after new year, and 365 / 7 + 1 gives week
    // 53 of 2020.
    sys_days thursday = day + days{4 - static_cast<int>(weekday)};
    year isoYear = year_month_day{thursday}.year();
    auto sinceNewYear = (thursday - sys_days{isoYear / January / 1}).count();
    return {static_cast<int>(isoYear), static_cast<unsigned>(sinceNewYear / 7 + 1)};
}

std::string dailyPuzzle(const PieceSet& pieces, const CalendarDate& date) {
    // 2024-03-05 becomes 20240305; month and day stay below 100, so two dates never share a
    // number.
    auto number = static_cast<std::uint64_t>(date.year) * 10000 + std::uint64_t{date.month} * 100 + date.day;
    return checkedPuzzle(pieces, seedOf(0xDA11D00Dull, number), kDailyDifficulty, "the daily puzzle of " +
                                                                                  calendarDateText(date));
}

std::string weeklyPuzzle(const PieceSet& pieces, const CalendarDate& date) {
    IsoWeek w = isoWeekOf(date);
    // Uses the ISO year, not date.year, so a week that spans new year keeps one number and one
    // puzzle.
    auto number = static_cast<std::uint64_t>(w.year) * 100 + w.week;
    return checkedPuzzle(pieces, seedOf(0x3EEC1E55ull, number), kWeeklyDifficulty,
                      "the weekly puzzle of week " + std::to_string(w.week) + " of " + std::to_string(w.year));
}

}  // namespace vt
