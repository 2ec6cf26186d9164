// The daily and weekly puzzles made from the date: calendar rules, one puzzle per day and per ISO
// week, each with exactly one solution and none that a simple strategy solves, the weekly one harder.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <utility>

#include "levelgen/daily_puzzles.h"
#include "levelgen/level_check.h"
#include "levelgen/level_curve.h"
#include "levelgen/level_solver.h"
#include "platform/local/dir_resources.h"
#include "platform/local/remote_source.h"

namespace vt {
namespace {

PieceSet shippedPieces() { return PieceSet::parse(*DirResources(VT_SOURCE_DATA_DIR).load("pieces")).value(); }

CalendarDate date(const char* text) { return parseCalendarDate(text).value(); }

// The dates of the seven days from a Monday.
std::vector<CalendarDate> weekFrom(const CalendarDate& monday) {
    using namespace std::chrono;
    std::vector<CalendarDate> out;
    sys_days first{year{monday.year} / month{monday.month} / day{monday.day}};
    for (int k = 0; k < 7; ++k) {
        year_month_day d{first + days{k}};
        out.push_back({static_cast<int>(d.year()), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())});
    }
    return out;
}

TEST(CalendarDate, ReadsOnlyRealDatesInTheLongForm) {
    EXPECT_EQ(calendarDateText(date("2024-02-29")), "2024-02-29");
    for (const char* bad : {"2023-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "20261201", "2026-12-32",
                            "0000-01-01", "2026-12-23x", "", "+026-12-23"})
        EXPECT_FALSE(parseCalendarDate(bad)) << bad;
}

TEST(CalendarDate, TheIsoWeekIsTheWeekOfItsThursday) {
    struct Case {
        const char* date;
        int year;
        unsigned week;
    };
    for (Case c : {Case{"2026-12-23", 2026, 52}, Case{"2021-01-03", 2020, 53}, Case{"2021-01-04", 2021, 1},
                   Case{"2024-12-30", 2025, 1}, Case{"2026-01-01", 2026, 1}, Case{"2027-01-01", 2026, 53}}) {
        IsoWeek w = isoWeekOf(date(c.date));
        EXPECT_EQ(w.year, c.year) << c.date;
        EXPECT_EQ(w.week, c.week) << c.date;
    }
}

TEST(DailyPuzzles, EachDayAndEachWeekHasItsOwnPuzzleWithExactlyOneSolutionTheWeeklyHarder) {
    PieceSet pieces = shippedPieces();
    std::vector<CalendarDate> week = weekFrom(date("2026-12-21"));
    std::set<std::string> dailies;
    std::uint64_t dailyNodes = 0, weeklyNodes = 0;
    // Each puzzle is made as few times as the checks need: the weekly one is the slow one to make.
    const std::string mondays = weeklyPuzzle(pieces, week[0]);
    for (const CalendarDate& d : week) {
        std::string daily = dailyPuzzle(pieces, d);
        EXPECT_EQ(daily, dailyPuzzle(pieces, d)) << "the same for everyone on the same day";
        dailies.insert(daily);
        const std::string thisWeek = weeklyPuzzle(pieces, d);
        EXPECT_EQ(thisWeek, mondays) << "one weekly from Monday to Sunday";
        for (bool weekly : {false, true}) {
            const std::string& text = weekly ? thisWeek : daily;
            TextResult<Puzzle> puzzle = makePuzzle(parseLevel(text).value(), pieces);
            ASSERT_TRUE(puzzle) << puzzle.error();
            SolveStats stats;
            EXPECT_EQ(countSolutions(puzzle.value(), 2, &stats), 1u) << text;
            EXPECT_TRUE(coversFreeCells(puzzle.value())) << text;
            (weekly ? weeklyNodes : dailyNodes) += stats.nodes;
        }
    }
    EXPECT_EQ(dailies.size(), 7u);
    EXPECT_NE(weeklyPuzzle(pieces, date("2026-12-28")), mondays) << "a new week, a new puzzle";
    EXPECT_GT(weeklyNodes, dailyNodes) << "the weekly takes more search than the dailies of its week";
}

// The same rule as the numbered levels past the first hundred, for the puzzles of sixty dates in a
// row: exactly one solution, and no simple strategy gets there. The weekly one is made once a week:
// every date of a week has the same one.
TEST(DailyPuzzles, SixtyDatesInARowFallToNoSimpleStrategy) {
    using namespace std::chrono;
    PieceSet pieces = shippedPieces();
    const sys_days first{year{2026} / December / 21};
    std::set<std::pair<int, unsigned>> weeks;
    auto check = [&](const std::string& text, const std::string& what) {
        LevelReport report = checkLevelText(text, pieces);
        ASSERT_TRUE(report.passed()) << what << ": " << report.fault;
        EXPECT_EQ(ruleFault(LevelRule::needsChoices, report.measure), "") << what << "\n" << text;
    };
    for (int k = 0; k < 60; ++k) {
        year_month_day d{first + days{k}};
        CalendarDate day{static_cast<int>(d.year()), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())};
        check(dailyPuzzle(pieces, day), "daily " + calendarDateText(day));
        IsoWeek week = isoWeekOf(day);
        if (weeks.insert({week.year, week.week}).second) check(weeklyPuzzle(pieces, day), "weekly " + calendarDateText(day));
    }
    EXPECT_EQ(weeks.size(), 9u);
}

TEST(RemoteDocument, TheShippedExampleIsAConfigurationWhoseLevelsEachHaveOneSolution) {
    std::optional<std::string> text = DirResources(VT_SOURCE_DATA_DIR).load("remote_config.example.json");
    ASSERT_TRUE(text);
    FetchAnswer doc = parseRemoteDocument(*text);
    ASSERT_EQ(doc.kind, FetchAnswer::Kind::values) << doc.problem;
    PieceSet pieces = shippedPieces();
    for (const char* key : {"level6000", "level6666", "CRAZY"}) {
        TextResult<SolvedLevel> solved = solveLevelText(doc.values.at(key), pieces);
        EXPECT_TRUE(solved) << key << ": " << solved.error();
    }
    EXPECT_EQ(doc.values.at("firstAD"), "8");
}

}  // namespace
}  // namespace vt
