// The play statistics: bests per level, the streaks of days and weeks, and their document; the
// stars of a solve and the document of the best stars.
#include <gtest/gtest.h>

#include "levelplay/level_stars.h"
#include "levelplay/player_stats.h"
#include "platform/calendar.h"

namespace vt {
namespace {

// Feeds made-up solves to two stores and checks what they keep: PlayerStats holds a record per
// level, totals and the days played, LevelStars the best stars per level. Solves go in through
// recordSolve or record and come out through the queries; then toJson and parse take the store
// through its document, and a second toJson must give the same text. Days are plain day numbers
// and today is passed in, so no clock is involved.
TEST(PlayerStats, KeepsTheBestOfEachMeasureAndTheTotals) {
    PlayerStats s;
    s.recordSolve(3, 40.0, 5, 1, 100);
    s.recordSolve(3, 55.0, 3, 0, 101);
    s.recordSolve(3, 30.0, 4, 2, 101);
    s.recordSolve(PlayerStats::kDaily, 12.0, 2, 0, 101);
    const LevelRecord* r = s.level(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->solves, 3);
    EXPECT_EQ(r->bestSeconds, 30.0);
    EXPECT_EQ(r->fewestMoves, 3);
    EXPECT_EQ(r->fewestHints, 0);
    EXPECT_EQ(r->hints, 3);
    EXPECT_EQ(s.level(4), nullptr);
    EXPECT_EQ(s.solvedLevels(), 1) << "the daily puzzle is not a numbered level";
    EXPECT_EQ(s.totalSolves(), 4);
    EXPECT_EQ(s.totalHints(), 3);
}

// The daily streak counts back from today, or from yesterday while today is still empty, until a
// day is missing; the weekly one does the same with weeks. Days 20799, 20800, 20802, 20803 and
// 20804 seen from 20804 give 3 days, because 20801 is missing, but 2 weeks, because 20800 is the
// Sunday of the week before.
TEST(PlayerStats, StreaksCountDaysAndWeeksInARowAndEndAfterAMissedOne) {
    // 20804 is Thursday 2026-12-17; its week runs from Monday 20801 to Sunday 20807.
    ASSERT_EQ(dayNumber(2026, 12, 17), 20804);
    ASSERT_EQ(weekOfDay(20801), weekOfDay(20807));
    ASSERT_NE(weekOfDay(20800), weekOfDay(20801));
    struct Case {
        const char* what;
        std::vector<int64_t> days;
        int64_t today;
        int daily;
        int weekly;
    };
    const std::vector<Case> cases{
        {"nothing solved", {}, 20804, 0, 0},
        {"today only", {20804}, 20804, 1, 1},
        {"three days in a row up to today", {20802, 20803, 20804}, 20804, 3, 1},
        {"up to yesterday: the streak still stands", {20802, 20803}, 20804, 2, 1},
        {"a missed day ends it", {20801, 20802}, 20804, 0, 1},
        {"a gap before today's run", {20799, 20800, 20802, 20803, 20804}, 20804, 3, 2},
        {"one day in each of three weeks", {20790, 20797, 20804}, 20804, 1, 3},
        {"last week counts while this week is still empty", {20797}, 20804, 0, 1},
        {"a missed week ends it", {20790}, 20804, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerStats s;
        for (int64_t d : c.days) s.recordSolve(0, 10, 1, 0, d);
        EXPECT_EQ(s.dailyStreak(c.today), c.daily) << c.what;
        EXPECT_EQ(s.weeklyStreak(c.today), c.weekly) << c.what;
    }
}

TEST(PlayerStats, TheDocumentReadsBackWhatWasWrittenAndRefusesDamage) {
    PlayerStats s;
    s.recordSolve(0, 12.5, 2, 1, 20000);
    s.recordSolve(PlayerStats::kWeekly, 80.0, 7, 0, 20001);
    TextResult<PlayerStats> back = PlayerStats::parse(s.toJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().toJson(), s.toJson());
    EXPECT_TRUE(back.value().solvedOn(20001));
    EXPECT_EQ(back.value().level(PlayerStats::kWeekly)->fewestMoves, 7);

    // A wrong type, a level key that is no number, a negative count or a fractional day refuses
    // the document, while a missing part does not: the empty object is accepted below.
    for (const char* bad : {"", "[]", "{\"levels\": []}", "{\"levels\": {\"x\": {}}}",
                            "{\"levels\": {\"1\": {\"solves\": -1}}}", "{\"levels\": {\"1\": {\"bestSeconds\": \"a\"}}}",
                            "{\"days\": [1.5]}", "{\"days\": {}}"})
        EXPECT_FALSE(PlayerStats::parse(bad)) << bad;
    EXPECT_TRUE(PlayerStats::parse("{}"));
}

TEST(LevelStars, ASolveEarnsThreeStarsCleanTwoWithLittleHelpOneOtherwise) {
    struct Case {
        int hints, refused, stars;
    };
    // Two stars allow one hint and three refused at once: 1 and 3 still earn 2, while 2 and 0 or 0
    // and 4 fall to 1. Even 5 and 9 earn 1, so a solve is told apart from an unsolved level, whose
    // best is 0.
    const Case cases[] = {
        {0, 0, 3},
        {1, 0, 2}, {0, 1, 2}, {0, 3, 2}, {1, 3, 2},
        {2, 0, 1}, {0, 4, 1}, {1, 4, 1}, {5, 9, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(starsFor(c.hints, c.refused), c.stars) << c.hints << " hints, " << c.refused << " refused";
}

TEST(LevelStars, TheBestOfEachLevelIsKeptReadBackAndDamageIsRefused) {
    LevelStars s;
    // The result says whether the best went up, so equal stars return false just as fewer do.
    // Level 0 is a real level; negative numbers are turned away.
    EXPECT_TRUE(s.record(0, 2));
    EXPECT_FALSE(s.record(0, 1)) << "a worse solve keeps the best";
    EXPECT_FALSE(s.record(0, 2));
    EXPECT_TRUE(s.record(0, 3));
    EXPECT_TRUE(s.record(41, 1));
    EXPECT_FALSE(s.record(-1, 3)) << "a puzzle keeps no stars";
    EXPECT_EQ(s.best(0), 3);
    EXPECT_EQ(s.best(41), 1);
    EXPECT_EQ(s.best(7), 0);
    EXPECT_EQ(s.total(), 4);

    TextResult<LevelStars> back = LevelStars::parse(s.toJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().toJson(), s.toJson());
    EXPECT_EQ(back.value().best(41), 1);
    EXPECT_EQ(back.value().total(), 4);

    // Stored stars must be whole numbers from 1 to 3. A 0 is refused as well, since a level
    // without stars is simply absent from the document.
    for (const char* bad : {"", "[]", "{\"levels\": []}", "{\"levels\": {\"x\": 2}}", "{\"levels\": {\"-1\": 2}}",
                            "{\"levels\": {\"1\": 0}}", "{\"levels\": {\"1\": 4}}", "{\"levels\": {\"1\": 2.5}}",
                            "{\"levels\": {\"1\": \"3\"}}"})
        EXPECT_FALSE(LevelStars::parse(bad)) << bad;
    EXPECT_EQ(LevelStars::parse("{}").value().total(), 0);
}

TEST(PlayerStats, DayNumbersCountFromTheFirstOfJanuary1970) {
    EXPECT_EQ(dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(dayNumber(2024, 2, 29), 19782);
    EXPECT_EQ(dayNumber(1969, 12, 29), -3);
    EXPECT_EQ(weekOfDay(-3), 0) << "Monday 1969-12-29 begins the week of 1970-01-01";
    // Weeks before 1970 must round down: day -4 is a Sunday and belongs to week -1, where a
    // division that truncates toward zero would put it in week 0.
    EXPECT_EQ(weekOfDay(-4), -1);
}

}  // namespace
}  // namespace vt
