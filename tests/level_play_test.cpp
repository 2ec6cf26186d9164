// The level life cycle: start sequence, back key, entry operations, level start, completion.
#include <gtest/gtest.h>

#include "tests/game_fixture.h"

namespace vt {
namespace {

using testing::GameFixture;
using testing::flatLevel;

// An empty fixture that only groups the tests. The tests build their own GameFixture, so a loop
// can have a fresh scene for each case. Those that pass false call scene->load() themselves, which
// gives them time to preload settings or set scene values first.
struct LevelPlay : ::testing::Test {
};

TEST_F(LevelPlay, StartSequenceRegistersRestoresTheLargerLevelAndAsksForSixtyFramesASecond) {
    struct Case {
        int stored;
        int sceneUnlocked;
        int expectLevel;
        int expectUnlocked;
    };
    // The stored level and the scene's unlocked level compete, and the larger ends up in both
    // fields. 12 stored against 0 gives 12 and 12, while 3 stored against 7 gives 7 and 7.
    for (Case c : {Case{12, 0, 12, 12}, Case{3, 7, 7, 7}}) {
        GameFixture f(false);
        f.tp.settings.preload({{"level", c.stored}, {"gameplayed", 41}});
        // Has to be set before load(), because the start sequence compares this value with the
        // stored one and then overwrites it.
        f.gc->levelUnlocked = c.sceneUnlocked;
        f.scene->load();
        f.frames(2);
        EXPECT_EQ(f.scene->instanceOf<GameController>().get(), f.gc);
        EXPECT_EQ(f.scene->targetFrameRate(), 60);
        EXPECT_EQ(f.gc->level, c.expectLevel);
        EXPECT_EQ(f.gc->levelUnlocked, c.expectUnlocked);
        EXPECT_EQ(f.gc->gameplayed, 41);
        EXPECT_EQ(f.gc->cols.size(), 100u);
        EXPECT_TRUE(f.logHas("GameController Start()"));
    }
}

// Nothing is preloaded here, so the rule that lifts both fields to the larger value must not run:
// level stays at 2 although levelUnlocked is 5. Treating an absent key as a stored 0 would turn
// the 2 into a 5.
TEST_F(LevelPlay, AbsentStoredKeysKeepTheSceneValues) {
    GameFixture f(false);
    f.gc->level = 2;
    f.gc->levelUnlocked = 5;
    f.scene->load();
    f.frames(2);
    EXPECT_EQ(f.gc->level, 2);
    EXPECT_EQ(f.gc->levelUnlocked, 5);
}

TEST_F(LevelPlay, ASecondControllerRegistersNothingAndRestoresNothing) {
    GameFixture f(false);
    f.tp.settings.preload({{"level", 9}});
    // The second controller is added before the load, so both go through the same start. It must
    // stay untouched: level remains 0 despite the stored 9, and its column list stays empty. The
    // 90 frames leave a second and a half for any delayed step to show itself.
    GameController& second = f.scene->create("second").add<GameController>();
    f.scene->load();
    f.frames(90);
    EXPECT_EQ(f.scene->instanceOf<GameController>().get(), f.gc);
    EXPECT_EQ(second.level, 0);
    EXPECT_TRUE(second.cols.empty());
}

TEST_F(LevelPlay, BackKeyDuringPlayReturnsToTheStartScreenAndOnTheStartScreenEndsTheApp) {
    GameFixture f;
    f.setLevel(0, flatLevel("0,1"));
    f.frames(2);
    f.gc->initeLevel();
    // The first piece comes at frame 120 and the second at 126, so 150 frames are enough for both
    // to be on the board before the back key is pressed.
    f.frames(150);
    ASSERT_EQ(f.pieceCount(), 2);
    EXPECT_TRUE(f.screens.levelnumber->enabled());
    f.scene->input().backKey();
    f.frames(1);
    EXPECT_FALSE(f.gc->isPlaying);
    EXPECT_FALSE(f.screens.levelnumber->enabled());
    EXPECT_EQ(f.pieceCount(), 0);
    EXPECT_EQ(f.ground->localPosition().y, -3.0f) << "the board base drops to its standby height";
    EXPECT_FALSE(f.scene->quitRequested());
    // The first press ended play, so the same key now meets the start screen and leads to the quit
    // request. Each press needs one frame to be noticed.
    f.scene->input().backKey();
    f.frames(1);
    EXPECT_TRUE(f.scene->quitRequested());
}

TEST_F(LevelPlay, QuitControlDecidesThreeQuartersOfASecondLaterOnTheStateThen) {
    GameFixture f;
    f.frames(2);
    f.gc->isPlaying = true;
    f.gc->quitgame();
    // quitgame() was called while isPlaying was true, and the flag changes before the delay is
    // over. A quit therefore shows that the decision reads the flag at the end of the delay. At 60
    // frames a second, three quarters of a second is 45 frames, checked as 44 and then 1.
    f.gc->isPlaying = false;  // play ended in the meantime
    f.frames(44);
    EXPECT_FALSE(f.scene->quitRequested());
    f.frames(1);
    EXPECT_TRUE(f.scene->quitRequested());
}

TEST_F(LevelPlay, EntryOperationsSetTheModeRecordAnalyticsAndCountGamesServiceEventsWhenSignedIn) {
    GameFixture f;
    f.tp.games.signedIn = true;
    f.frames(2);
    f.gc->dailyLevel();
    EXPECT_TRUE(f.gc->isDailyLevel);
    EXPECT_FALSE(f.gc->isWeeklyLevel);
    // No daily text anywhere: the label keeps the puzzle's name rather than an index like 6001.
    EXPECT_EQ(f.screens.levelnumber->text, "DAILY");
    EXPECT_TRUE(f.screens.unavailableNotice->enabled());
    // Goes straight from the daily to the weekly puzzle to show that the two flags exclude each
    // other. initeLevel() below then has to clear whichever is left, or a numbered level would be
    // counted as a puzzle.
    f.gc->weeklyLevel();
    EXPECT_TRUE(f.gc->isWeeklyLevel);
    EXPECT_FALSE(f.gc->isDailyLevel);
    f.gc->initeLevel();
    EXPECT_FALSE(f.gc->isWeeklyLevel || f.gc->isDailyLevel);
    EXPECT_EQ(f.tp.analytics.names(), (std::vector<std::string>{"dailyPuzzle", "weeklyPuzzle", "maincourse"}));
    ASSERT_EQ(f.tp.games.increments.size(), 3u);
    EXPECT_EQ(f.tp.games.increments[0].eventId, f.gc->GPLAYprefix + GPGSIds::event_puzzleoftheday);
    EXPECT_EQ(f.tp.games.increments[2].eventId, f.gc->GPLAYprefix + GPGSIds::event_maincourse);

    // Signed out, a further start must leave the count at the three events recorded above, one for
    // each entry operation.
    f.tp.games.signedIn = false;
    f.gc->initeLevel();
    EXPECT_EQ(f.tp.games.increments.size(), 3u);
}

// Finishes a level of a few pieces without moving them. piecestogo counts up as pieces spawn, so
// it may be zeroed only after the last spawn. With one piece the completion test first runs at
// frame 190, and each further piece adds 6, so 240 frames cover the short levels used here. The
// last 2 frames let the check see the zero.
void completeCurrent(GameFixture& f) {
    f.frames(60 * 4);
    f.gc->piecestogo = 0;
    f.frames(2);
}

TEST_F(LevelPlay, ReplayLevelPlaysThePreviousIndexBelow5001AndKeepsThePlayMode) {
    struct Case {
        int level;
        const char* label;
    };
    // The label is the played index plus one. Level 5000 replays index 4999 and shows "5000",
    // level 1 replays index 0 and shows "1", but 5001 is past the limit, so it replays itself and
    // shows "5002".
    for (Case c : {Case{5000, "5000"}, Case{5001, "5002"}, Case{1, "1"}}) {
        GameFixture f;
        f.frames(2);
        f.gc->level = c.level;
        f.gc->replayLevel();
        EXPECT_EQ(f.screens.levelnumber->text, c.label) << c.level;
    }
    // The daily and weekly puzzles replay themselves, not the numbered level before `level` (-1 here).
    for (bool weekly : {false, true}) {
        // level stays 0 during a puzzle, so the "previous index" rule would ask for level -1. The
        // mode flags must therefore decide before that rule is applied.
        GameFixture f;
        f.tp.remote.setActive({{"level6000", flatLevel("0")}, {"level6666", flatLevel("0,1")}});
        f.frames(2);
        weekly ? f.gc->weeklyLevel() : f.gc->dailyLevel();
        completeCurrent(f);
        f.gc->replayLevel();
        EXPECT_EQ(f.gc->isDailyLevel, !weekly);
        EXPECT_EQ(f.gc->isWeeklyLevel, weekly);
        EXPECT_EQ(f.screens.levelnumber->text, weekly ? "NOPE" : "DAILY");
        EXPECT_FALSE(f.logHas("getting values for level -1"));
        EXPECT_EQ(f.gc->level, 0) << "a puzzle replay leaves the numbered level alone";
        completeCurrent(f);
        // The first completion brings the stored counter to 1 and the completed replay to 2, so a
        // replay that lost its mode would leave it at 1.
        EXPECT_EQ(f.tp.settings.savedValues().at(weekly ? "weeklylevel" : "dailylevel"), 2)
            << "the replayed puzzle is counted as the puzzle it is";
    }
}

TEST_F(LevelPlay, PiecesSpawnAtTheirSlotsByTheExactEntryTextTwoSecondsInThenEveryTenthOfASecond) {
    GameFixture f;
    // Mixes both kinds of entry. Exactly "2" and "10" go to their own long places, while other
    // texts take the next ordinary slot, even "02" and "10\r", which still name templates 2 and
    // 10. The ordinary slots 0 to 3 thus go to entries 0, 3, 4 and 5.
    f.setLevel(0, flatLevel("3,10,2,5,02,10\r"));
    f.frames(2);
    f.gc->initeLevel();
    // Still zero because nothing has spawned: the counter grows with the pieces and reads 6 once
    // all six are out. A zero this early must not be taken for a finished level.
    EXPECT_EQ(f.gc->piecestogo, 0);
    // Two seconds are 120 frames, split into 119 and 1 to pin the first spawn to its exact frame.
    // The other five entries follow 6 frames apart.
    f.frames(119);
    EXPECT_EQ(f.pieceCount(), 0);
    f.frames(1);
    EXPECT_EQ(f.pieceCount(), 1);
    f.frames(6 * 5);
    auto pieces = f.scene->findWithTag("Obstacle");
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(f.gc->piecestogo, 6);
    auto at = [&](size_t k) { return pieces[k]->worldPosition(); };
    auto name = [&](size_t k) { return pieces[k]->name(); };
    EXPECT_EQ(name(0), "piece3");
    EXPECT_EQ(at(0), f.gc->placeholders[0]);
    EXPECT_EQ(name(1), "piece10");
    EXPECT_EQ(at(1), f.gc->longsizedplacedx);
    EXPECT_EQ(name(2), "piece2");
    EXPECT_EQ(at(2), f.gc->longsizedplacesx);
    EXPECT_EQ(name(3), "piece5");
    EXPECT_EQ(at(3), f.gc->placeholders[1]);
    EXPECT_EQ(name(4), "piece2") << "\"02\" names template 2 but takes an ordinary slot";
    EXPECT_EQ(at(4), f.gc->placeholders[2]);
    EXPECT_EQ(name(5), "piece10");
    EXPECT_EQ(at(5), f.gc->placeholders[3]) << "\"10\\r\" is not the long entry";
}

TEST_F(LevelPlay, TheGridRaisesItsCellsAndTheColumnsSinkThenRise) {
    GameFixture f;
    std::string text = "1111111111\n";
    for (int r = 1; r < 9; ++r) text += "0000000000\n";
    text += "0000000001\n0\n";  // grid line 9, character 9: cell 0,0
    f.setLevel(0, text);
    f.frames(2);
    f.gc->initeLevel();
    for (int j = 0; j < 10; ++j) EXPECT_TRUE(f.column(9, j).raiseme) << j;
    EXPECT_TRUE(f.column(0, 0).raiseme);
    EXPECT_FALSE(f.column(0, 9).raiseme);
    EXPECT_FALSE(f.column(5, 5).raiseme);
    // Checks the heights only after three seconds, when the movement has ended: a raised column
    // rests at 0 and a low one at -1.
    f.frames(60 * 3);
    SceneObject* raised = f.scene->find("9,4");
    SceneObject* low = f.scene->find("5,5");
    EXPECT_EQ(raised->localPosition().y, 0.0f);
    EXPECT_EQ(low->localPosition().y, -1.0f);
}

TEST_F(LevelPlay, ABrokenLevelStopsWhereItsFaultIsLogsItAndTellsThePlayer) {
    struct Case {
        const char* name;
        std::string text;
        bool columnsReenabled;
        int pieces;
    };
    // Ten parts with no piece line exist only in the space form: ten line-feed parts switch to it.
    std::string tenParts;
    for (int r = 0; r < 10; ++r) tenParts += "0000000001 ";
    // Drops the trailing space, which would otherwise split off an empty eleventh part and turn
    // this into the empty piece line case.
    tenParts.pop_back();
    std::string shortLine = "1111111111\n000\n";
    for (int r = 2; r < 9; ++r) shortLine += "0000000000\n";
    shortLine += "0000000001\n0\n";
    // The piece count shows how far each level got. In "1,x,2" the first entry spawns, "x" stops
    // the run and the valid "2" after it never appears, so one piece is left. "15" is a number but
    // names no template, so nothing spawns.
    for (Case c : {Case{"no piece line", tenParts, true, 0}, Case{"short grid line", shortLine, false, 0},
                   Case{"empty piece line", flatLevel(""), true, 0}, Case{"bad entry", flatLevel("1,x,2"), true, 1},
                   Case{"no such template", flatLevel("15"), true, 0}}) {
        GameFixture f;
        f.setLevel(0, c.text);
        f.frames(2);
        f.gc->initeLevel();
        f.frames(60 * 4);
        EXPECT_EQ(f.tp.log.errorCount(), 1u) << c.name;
        EXPECT_EQ(f.pieceCount(), c.pieces) << c.name;
        EXPECT_FALSE(f.gc->levelCompleted) << c.name;
        EXPECT_EQ(f.column(0, 0).enabled(), c.columnsReenabled) << c.name;
        if (std::string(c.name) == "no piece line") {
            EXPECT_TRUE(f.column(0, 0).raiseme);
            EXPECT_EQ(f.screens.unavailableNotice->enabled(), true);
        }
        if (std::string(c.name) == "short grid line") {
            EXPECT_TRUE(f.column(0, 0).raiseme) << "grid line 9 was applied before the fault";
            EXPECT_FALSE(f.column(9, 0).raiseme) << "the line after the short one was never read";
        }
        EXPECT_EQ(f.tp.settings.values().at("gameplayed"), 1) << "the start is counted even when it fails";
    }
}

TEST_F(LevelPlay, LevelTextComesFromTheRemoteValueThenTheFallbackLevelThenTheShippedText) {
    GameFixture f;
    f.frames(2);
    f.tp.remote.setActive({{"CRAZY", flatLevel("0")}});
    // Index 1200 has neither a remote value of its own nor a shipped text here, so the "CRAZY"
    // value steps in, and the label shows that name instead of 1201.
    f.gc->level = 1200;
    f.gc->initeLevel();
    EXPECT_EQ(f.screens.levelnumber->text, "CRAZY!");
    EXPECT_TRUE(f.logHas("getting values for level 1200"));
    // The two sources for level 7 differ in length, three pieces against one, so the piece count
    // tells which of them was played. Three pieces are out by frame 132, well within the 180
    // frames run below.
    f.tp.remote.setActive({{"level7", flatLevel("0,0,0")}});
    f.setLevel(7, flatLevel("0"));
    f.gc->level = 7;
    f.gc->initeLevel();
    f.frames(60 * 3);
    EXPECT_EQ(f.pieceCount(), 3) << "the remote value wins over the shipped text";
    EXPECT_EQ(f.screens.levelnumber->text, "8");
}

// Puts every piece in place as the snapping would, and runs until the completion check has seen it.
TEST_F(LevelPlay, TheFirstCompletionUnlocksLevelOneReportsAndStoresIt) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.frames(2);
    f.gc->initeLevel();
    completeCurrent(f);
    EXPECT_TRUE(f.gc->levelCompleted);
    EXPECT_EQ(f.gc->level, 1);
    EXPECT_EQ(f.gc->levelUnlocked, 1);
    EXPECT_TRUE(f.screens.levelEndPanel->activeSelf());
    EXPECT_TRUE(f.gc->isPlaying);
    EXPECT_EQ(f.tp.audio.clips().back(), "victory");
    EXPECT_EQ(f.tp.settings.savedValues().at("level"), 1);
    EXPECT_EQ(f.tp.settings.savedValues().at("gameplayed"), 1) << "saved together with the completion";
    // A first completion sends two progress reports, first to the leaderboard id and then for the
    // achievement, plus one score. The fake service holds its answers until answerAll(), so the
    // log lines below can only come from the callbacks.
    auto& progress = f.tp.games.progressReports;
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].id, f.gc->gpgsId(GPGSIds::leaderboard_leaderboard));
    EXPECT_DOUBLE_EQ(progress[0].value, 100.0);
    EXPECT_EQ(progress[1].id, f.gc->gpgsId(GPGSIds::achievement_first_puzzle_unlocked));
    ASSERT_EQ(f.tp.games.scoreReports.size(), 1u);
    EXPECT_EQ(f.tp.games.scoreReports[0].score, 1);
    // Answers with a failure on purpose: the "False" in the log shows that the result is passed
    // through. The completion stored above does not depend on it.
    f.tp.games.answerAll(false);
    EXPECT_TRUE(f.logHas("level unlocked progress for 1 -> False"));
    EXPECT_TRUE(f.logHas("level unlocked progress sat to 100"));
}

TEST_F(LevelPlay, CompletionWaitsTwoFramesOneSecondAndTwoFramesBeforeItsFirstTest) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.frames(2);
    f.gc->initeLevel();
    f.frames(120 + 6);  // first piece at 120, the check starts 6 frames (0.1 s) later
    f.gc->piecestogo = 0;
    // The check begins at frame 126. Two frames, one second and two more frames make 64, so the
    // first test falls on frame 190. Frame 189 must still show the level as unfinished.
    f.frames(2 + 60 + 1);
    EXPECT_FALSE(f.gc->levelCompleted);
    f.frames(1);
    EXPECT_TRUE(f.gc->levelCompleted);
}

TEST_F(LevelPlay, ThresholdsRatePromptsAndReplaysFollowTheUnlockCount) {
    GameFixture f;
    for (int l : {14, 29, 67, 68}) f.setLevel(l, flatLevel("0"));
    f.frames(2);
    // Plays one level from a chosen state. An index equal to the unlocked count makes a first
    // completion, and a lower index makes a replay. Earlier reports are cleared so that reported()
    // sees just the latest run.
    auto play = [&](int index, int unlocked) {
        f.gc->level = index;
        f.gc->levelUnlocked = unlocked;
        f.tp.games.progressReports.clear();
        f.gc->initeLevel();
        completeCurrent(f);
    };
    auto reported = [&](const char* suffix) {
        for (auto& p : f.tp.games.progressReports)
            if (p.id == f.gc->gpgsId(suffix)) return true;
        return false;
    };
    // The two achievements belong to neighbouring completions: index 67 reports the medium one,
    // index 68 the other and not the medium one again. Neither asks for a rating, which happens at
    // 14 and 29.
    play(67, 67);
    EXPECT_TRUE(reported(GPGSIds::achievement_level_medium_mastered));
    play(68, 68);
    EXPECT_TRUE(reported(GPGSIds::achievement_you_rulez));
    EXPECT_FALSE(reported(GPGSIds::achievement_level_medium_mastered));
    EXPECT_TRUE(f.tp.ratePrompt.shown.empty());
    play(14, 14);
    EXPECT_EQ(f.tp.ratePrompt.shown.size(), 1u);
    EXPECT_EQ(f.tp.eventLog.events.back(), "APPRATED");
    f.tp.ratePrompt.answerAll("2");
    EXPECT_EQ(f.tp.prefs.getString("APPRATED"), "true");
    // The second prompt appears although the first was answered and "APPRATED" is already stored,
    // so a stored answer does not hold this one back.
    play(29, 29);
    EXPECT_EQ(f.tp.ratePrompt.shown.size(), 2u);

    // Taken before the replay, because the rule is that replaying an old level writes nothing:
    // level moves on to 15, but the unlocked count stays at 40 and the number of saves does not
    // change.
    int saves = f.tp.settings.saveCount();
    play(14, 40);  // completed before: a replay
    EXPECT_EQ(f.gc->level, 15);
    EXPECT_EQ(f.gc->levelUnlocked, 40);
    EXPECT_EQ(f.tp.ratePrompt.shown.size(), 2u) << "no prompt on a replay";
    EXPECT_TRUE(f.tp.games.progressReports.empty());
    EXPECT_EQ(f.tp.settings.saveCount(), saves);
}

TEST_F(LevelPlay, DailyAndWeeklyCompletionsCountTheirOwnStoredCounters) {
    GameFixture f;
    f.tp.remote.setActive({{"level6000", flatLevel("0")}, {"level6666", flatLevel("0")}});
    f.frames(2);
    // A value other than the default, so the checks at the end can show that three puzzle
    // completions moved neither level nor levelUnlocked.
    f.gc->level = 4;
    f.gc->dailyLevel();
    completeCurrent(f);
    f.gc->dailyLevel();
    completeCurrent(f);
    EXPECT_EQ(f.tp.settings.savedValues().at("dailylevel"), 2);
    // The stored counter also serves as the reported progress and as the score, so the second
    // daily completion sends 2 for both.
    EXPECT_DOUBLE_EQ(f.tp.games.progressReports.back().value, 2.0);
    EXPECT_EQ(f.tp.games.scoreReports.back().score, 2);
    f.gc->weeklyLevel();
    completeCurrent(f);
    EXPECT_EQ(f.tp.settings.savedValues().at("weeklylevel"), 1);
    EXPECT_EQ(f.tp.games.scoreReports.back().id, f.gc->gpgsId(GPGSIds::leaderboard_impossible_puzzle_hof));
    EXPECT_EQ(f.gc->level, 4);
    EXPECT_EQ(f.gc->levelUnlocked, 0);
}

// A settings file may hold the largest int32 in every counter: playing on keeps them there.
TEST_F(LevelPlay, StoredCountersAtTheLargestValueStayThereWhenALevelStartsAndCompletes) {
    GameFixture f(false);
    f.tp.settings.preload({{"level", INT32_MAX}, {"gameplayed", INT32_MAX}, {"dailylevel", INT32_MAX},
                           {"weeklylevel", INT32_MAX}});
    // The start sequence puts the stored INT32_MAX into level, so a level text must exist at that
    // very index for play to begin.
    f.setLevel(INT32_MAX, flatLevel("0"));
    f.tp.remote.setActive({{"level6000", flatLevel("0")}, {"level6666", flatLevel("0")}});
    f.scene->load();
    f.frames(2);
    ASSERT_EQ(f.gc->level, INT32_MAX);
    f.gc->initeLevel();
    completeCurrent(f);
    EXPECT_TRUE(f.gc->levelCompleted);
    // 2147483647 plus one does not fit in 32 bits, so the label has to be computed in a wider
    // type. The stored counters stop at the maximum instead of wrapping to a negative number.
    EXPECT_EQ(f.screens.levelnumber->text, "2147483648") << "the label shows the index plus one";
    EXPECT_EQ(f.gc->level, INT32_MAX);
    EXPECT_EQ(f.gc->levelUnlocked, INT32_MAX);
    EXPECT_EQ(f.tp.settings.savedValues().at("gameplayed"), INT32_MAX);
    for (bool daily : {true, false}) {
        daily ? f.gc->dailyLevel() : f.gc->weeklyLevel();
        completeCurrent(f);
        EXPECT_EQ(f.tp.settings.savedValues().at(daily ? "dailylevel" : "weeklylevel"), INT32_MAX);
        EXPECT_EQ(f.tp.games.scoreReports.back().score, INT32_MAX);
    }
    EXPECT_EQ(f.tp.log.errorCount(), 0u);
}

TEST_F(LevelPlay, SynchSetsTheDefaultsAfterASecondAndLoadsAchievementsOnceSignedIn) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.setLevel(1, flatLevel("1"));
    f.frames(60);
    EXPECT_TRUE(f.tp.remote.defaultsSet.empty());
    // The wait is one second: nothing is set after 60 frames, and after 62 the defaults are in and
    // the fetch is out. Other tests run 62 frames to reach this same point.
    f.frames(2);
    ASSERT_EQ(f.tp.remote.defaultsSet.size(), 1u);
    auto& d = f.tp.remote.defaultsSet[0];
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0].first, "level0");
    EXPECT_EQ(d[5], (std::pair<std::string, std::string>{"frequencyAD", "12"}));
    EXPECT_EQ(f.tp.remote.fetches, (std::vector<std::chrono::seconds>{std::chrono::seconds(0)})) << "no cache";
    EXPECT_TRUE(f.tp.games.achievementLoads == 0);
    // Signing in after the defaults are set shows that the sync keeps waiting for it. The load
    // starts on the next frame and is not repeated in later frames.
    f.tp.games.signedIn = true;
    f.tp.games.achievements = {{"a1", 50.0, false}, {"a2", 100.0, true}};
    f.frames(1);
    EXPECT_EQ(f.tp.games.achievementLoads, 1);
    f.tp.games.answerAll(true);
    EXPECT_TRUE(f.logHas("got 2 achievements"));
    EXPECT_TRUE(f.logHas("Achievement a2 100% is completed:True"));
    f.frames(5);
    EXPECT_EQ(f.tp.games.achievementLoads, 1);
}

// Services may answer after the scene that asked is gone: those answers are dropped, touching
// nothing of the scene (under the address sanitizer a use of the freed scene fails the run).
TEST_F(LevelPlay, AnswersThatComeAfterTheSceneIsGoneAreDropped) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.tp.games.signedIn = true;
    f.tp.games.achievements = {{"a1", 50.0, false}};
    f.frames(62);
    ASSERT_EQ(f.tp.games.achievementLoads, 1);
    f.gc->initeLevel();
    completeCurrent(f);
    ASSERT_TRUE(f.gc->levelCompleted);
    ASSERT_TRUE(f.scene->instanceOf<socialActions>());
    f.scene->instanceOf<socialActions>()->RateUs();
    ASSERT_EQ(f.tp.ratePrompt.shown.size(), 1u);
    // The order matters: the requests are made first, then the scene is destroyed, and only then
    // do the answers arrive. Without the pending count checked below, the missing log lines could
    // also mean that nothing had been asked.
    f.scene.reset();
    ASSERT_GE(f.tp.games.pendingAnswers(), 3u) << "the achievement load and the unlock reports wait";
    f.tp.games.answerAll(true);
    f.tp.ratePrompt.answerAll("2");
    EXPECT_FALSE(f.logHas("got 1 achievements"));
    EXPECT_FALSE(f.logHas("level unlocked progress"));
    EXPECT_EQ(f.tp.prefs.getString("APPRATED"), "");
}

// The first-second rule holds for the first attempt; the start screen coming back syncs once more,
// at once, and only once in the session.
TEST_F(LevelPlay, ALevelStartedInTheFirstSecondStopsSynchUntilTheStartScreenReturnsOnce) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    // Half a second, so the level starts before the sync has finished its first wait. The 120
    // frames afterwards show that it was stopped and not merely delayed.
    f.frames(30);
    f.gc->initeLevel();
    f.frames(120);
    EXPECT_TRUE(f.tp.remote.defaultsSet.empty());
    EXPECT_TRUE(f.tp.remote.fetches.empty());
    // No frame runs between Reset() and the checks, so the retry has to set the defaults and fetch
    // within the call itself.
    f.gc->Reset();
    EXPECT_EQ(f.tp.remote.defaultsSet.size(), 1u) << "the retry does not wait another second";
    EXPECT_EQ(f.tp.remote.fetches.size(), 1u);
    for (int i = 0; i < 2; ++i) {
        f.gc->initeLevel();
        f.frames(30);
        f.gc->Reset();
        f.frames(120);
    }
    EXPECT_EQ(f.tp.remote.fetches.size(), 1u) << "once a session";
}

TEST_F(LevelPlay, ASynchThatGotPastItsFirstSecondIsNotRetried) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    // Past the first second, the defaults and the fetch are already done, so returning to the
    // start screen has nothing left to retry and the fetch count stays at 1.
    f.frames(62);
    ASSERT_EQ(f.tp.remote.fetches.size(), 1u);
    f.gc->initeLevel();
    f.frames(30);
    f.gc->Reset();
    f.frames(120);
    EXPECT_EQ(f.tp.remote.fetches.size(), 1u);
}

TEST_F(LevelPlay, TheFetchCompletionSaysHowItWentAndActivatesOnlyASuccess) {
    struct Case {
        FetchOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        std::vector<std::string> lines;
    };
    const auto until = RemoteConfig::Clock::from_time_t(1798000000);
    // The outcome gives the first log line, and the status with its reason gives the second. A
    // failure with reason none logs just the first. The throttle line is built with
    // localDateTimeText() because its wording depends on the local time zone of the machine.
    const Case cases[] = {
        {FetchOutcome::completed, LastFetchStatus::success, FetchFailureReason::none,
         {"Fetch completed successfully!", "Remote data loaded and ready."}},
        {FetchOutcome::faulted, LastFetchStatus::failure, FetchFailureReason::error,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {FetchOutcome::faulted, LastFetchStatus::failure, FetchFailureReason::throttled,
         {"Fetch encountered an error.", "Fetch throttled until " + localDateTimeText(until)}},
        {FetchOutcome::faulted, LastFetchStatus::failure, FetchFailureReason::none, {"Fetch encountered an error."}},
        {FetchOutcome::canceled, LastFetchStatus::pending, FetchFailureReason::none,
         {"Fetch canceled.", "Latest Fetch call still pending."}},
    };
    for (const Case& c : cases) {
        GameFixture f;
        // The active value is "3" and the fetched one "0", so reading firstAD after the answer
        // shows whether the new values were activated.
        f.tp.remote.setActive({{"firstAD", "3"}});
        f.tp.remote.throttleEnd = until;
        f.frames(62);
        // Drops the start-up lines so that the whole log can be compared with the expected lines.
        // It must come before the answer, which writes them.
        f.tp.log.clear();
        ASSERT_TRUE(f.tp.remote.answerFetch(c.outcome, c.status, c.reason, {{"firstAD", "0"}}));
        std::vector<std::string> lines;
        for (const LogLine& l : f.tp.log.lines()) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines);
        bool success = c.status == LastFetchStatus::success;
        EXPECT_EQ(f.tp.remote.activations, success ? 1 : 0);
        EXPECT_EQ(f.tp.remote.getString("firstAD"), success ? "0" : "3");
    }
}

}  // namespace
}  // namespace vt
