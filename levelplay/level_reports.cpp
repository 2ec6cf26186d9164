/*
 * Turns level starts and completions into analytics records, games-service reports, social posts
 * and the rating prompt. A start is reported by its kind; a completed puzzle reports its stored
 * count, and a completed numbered level goes through reportUnlocked, which looks the new unlocked
 * index up in kThresholds. achievementGoal reads the same table, so the goal it gives and the
 * moment an achievement is reported agree. Both handlers report nothing for a replay.
 */
#include "levelplay/level_reports.h"

#include <algorithm>
#include <string>

#include "common/require.h"
#include "engine/scene.h"
#include "levelmodel/game_config.h"
#include "levelmodel/gpgs_ids.h"
#include "levelmodel/stored_keys.h"
#include "levelplay/game_controller.h"
#include "levelplay/log_text.h"
#include "platform/platform.h"
#include "services/social_actions.h"

namespace vt {

namespace {


// One achievement tied to an unlocked index; logOutcome decides whether the log line also says if
// the report succeeded.
struct Threshold {
    int32_t unlocked;
    const char* achievement;
    const char* page;  // null: no achievement page
    bool logOutcome;
};

// A row is reported when the unlocked index equals its number, and achievementGoal gives that
// number as the target, so a new row serves both. An index of 6 matches the second row alone.
constexpr Threshold kThresholds[] = {
    {1, GPGSIds::achievement_first_puzzle_unlocked, "firstpuzzleunlocked.html", true},
    {6, GPGSIds::achievement_on_the_right_way, "ontherightway.html", true},
    {16, GPGSIds::achievement_ready_for_the_challenge, "readyforthechallenge.html", true},
    {36, GPGSIds::achievement_level_easy_mastered, "leveleasymmastered.html", true},
    {50, GPGSIds::achievement_50_levels_unlocked, "50levelsunlocked.html", true},
    {68, GPGSIds::achievement_level_medium_mastered, "levelmediummmastered.html", true},
    {69, GPGSIds::achievement_you_rulez, "yourulez.html", false},
    {100, GPGSIds::achievement_one_hundred, "onehundred.html", false},
    {500, GPGSIds::achievement_half_mile, nullptr, false},
    {1000, GPGSIds::achievement_one_thousand, nullptr, false},
};

// The daily workout's progress is the count of daily puzzles, as a percentage: complete at 100.
constexpr int kDailyWorkout = 100;

}  // namespace

// Compares the full id with the configured prefix followed by each known suffix, first the table's
// rows and then the two puzzle achievements. The count is clamped to the target: with 40 levels
// unlocked, the row for 36 gives 36 of 36 and the row for 50 gives 40 of 50.
std::optional<AchievementGoal> achievementGoal(std::string_view id, int32_t unlocked, int32_t dailies, int32_t weeklies) {
    const std::string prefix = config::kGamesIdPrefix;
    auto is = [&](const char* suffix) { return id == prefix + suffix; };
    auto goal = [](AchievementGoal::Kind kind, int target, int32_t have) {
        return AchievementGoal{kind, target, static_cast<int>(std::clamp<int32_t>(have, 0, target))};
    };
    for (const Threshold& t : kThresholds)
        if (is(t.achievement)) return goal(AchievementGoal::Kind::levels, t.unlocked, unlocked);
    if (is(GPGSIds::achievement_your_daily_brain_workout)) return goal(AchievementGoal::Kind::dailies, kDailyWorkout, dailies);
    if (is(GPGSIds::achievement_voxtangle_genius)) return goal(AchievementGoal::Kind::weeklies, 1, weeklies);
    return std::nullopt;
}

void LevelReports::awake() {
    listen<LevelStarted>([this](const LevelStarted& e) { started(e); });
    listen<LevelCompleted>([this](const LevelCompleted& e) { completed(e); });
}

void LevelReports::started(const LevelStarted& e) {
    const char* analyticsEvent = nullptr;
    const char* gamesEvent = nullptr;
    switch (e.kind) {
    case LevelKind::numbered: analyticsEvent = "maincourse", gamesEvent = GPGSIds::event_maincourse; break;
    case LevelKind::daily: analyticsEvent = "dailyPuzzle", gamesEvent = GPGSIds::event_puzzleoftheday; break;
    case LevelKind::weekly: analyticsEvent = "weeklyPuzzle", gamesEvent = GPGSIds::event_puzzleoftheweek; break;
    case LevelKind::replay: return;  // a replay counts nothing
    }
    const GameController& gc = require(instanceOf<GameController>(), "game controller");
    require(service<Platform>().analytics, "analytics").record(analyticsEvent);
    GamesService* games = service<Platform>().games;
    // The games event is optional, skipped without a service or a signed-in player, whereas the
    // analytics record above is required.
    if (games && games->isSignedIn()) games->incrementEvent(gc.gpgsId(gamesEvent), 1);
}

// The counts read here already include this completion, because the progress is stored before the
// event is published.
void LevelReports::completed(const LevelCompleted& e) {
    const GameController& gc = require(instanceOf<GameController>(), "game controller");
    GamesService& games = require(service<Platform>().games, "games service");
    // Captures nothing, so it needs no whileAlive guard when an answer comes late.
    auto ignore = [](bool) {};
    switch (e.kind) {
    case LevelKind::weekly: {
        int32_t count = require(service<Platform>().settings, "stored settings").getInt(keys::kWeeklyLevel);
        // One weekly puzzle is the whole goal, so this is full progress whatever the count.
        games.reportProgress(gc.gpgsId(GPGSIds::achievement_voxtangle_genius), 100.0, ignore);
        games.reportScore(count, gc.gpgsId(GPGSIds::leaderboard_impossible_puzzle_hof), ignore);
        socialActions::PostScore(count, nullptr);
        require(instanceOf<socialActions>(), "social actions").postFBAchievement(gc.baseurl + "voxtanglegenius.html");
        break;
    }
    case LevelKind::daily: {
        int32_t count = require(service<Platform>().settings, "stored settings").getInt(keys::kDailyLevel);
        // The count itself serves as the percentage: 37 daily puzzles report 37, and the hundredth
        // completes the achievement.
        games.reportProgress(gc.gpgsId(GPGSIds::achievement_your_daily_brain_workout), count, ignore);
        games.reportScore(count, gc.gpgsId(GPGSIds::leaderboard_daily_puzzles), ignore);
        require(instanceOf<socialActions>(), "social actions").postFBAchievement(gc.baseurl + "youdailyworkout.html");
        break;
    }
    case LevelKind::numbered: reportUnlocked(e.unlocked); break;
    case LevelKind::replay: break;  // a level completed before: nothing to report
    }
}

void LevelReports::reportUnlocked(int32_t unlocked) {
    const GameController& gc = require(instanceOf<GameController>(), "game controller");
    // The display number of the level just completed is the index of the one it unlocked.
    if (unlocked == 15 || unlocked == 30) require(instanceOf<socialActions>(), "social actions").RateUs();
    GamesService& games = require(service<Platform>().games, "games service");
    // The services may answer after this behaviour or its scene is gone: whileAlive drops those.
    double share = 100.0 / unlocked;
    games.reportProgress(gc.gpgsId(GPGSIds::leaderboard_leaderboard), share, whileAlive([this, share](bool) {
                             log().info("level unlocked progress sat to " + formatDouble(share));
                         }));
    for (const Threshold& t : kThresholds) {
        // Equality, not at least: going from 15 to 16 reports the row for 16 once, and the
        // completion that unlocks 17 does not post its page again.
        if (t.unlocked != unlocked) continue;
        if (t.logOutcome)
            games.reportProgress(gc.gpgsId(t.achievement), 100.0, whileAlive([this, unlocked](bool ok) {
                                     log().info("level unlocked progress for " + std::to_string(unlocked) + " -> " +
                                                trueFalse(ok));
                                 }));
        else
            games.reportProgress(gc.gpgsId(t.achievement), 100.0, whileAlive([this, unlocked](bool) {
                                     log().info("level unlocked progress for " + std::to_string(unlocked));
                                 }));
        if (t.page) require(instanceOf<socialActions>(), "social actions").postFBAchievement(gc.baseurl + t.page);
    }
    // Sent for every numbered completion, whether or not a row of the table matched.
    games.reportScore(unlocked, gc.gpgsId(GPGSIds::leaderboard_leaderboard), whileAlive([this, unlocked](bool ok) {
                          log().info("level unlocked progress for " + std::to_string(unlocked) + " -> " + trueFalse(ok));
                      }));
}

}  // namespace vt
