// Help during a level (the hint's choice of piece and cells, undo and restart), the level select
// and the statistics, on the shipped levels in the real game scene, driven through the real input
// path.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "board/snap_to_grid.h"
#include "engine/draw_hint.h"
#include "levelgen/level_hint.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/puzzle_layout.h"
#include "scenes/solution_drags.h"
#include "screens/level_select.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

// Plays hints, undo, restart, level select and daily statistics as short stories and checks the
// state they leave behind. A Game brings the scene up on recording services. Scripts then press
// widgets or drag pieces, with frame numbers counted from the moment of each call. Drags work only
// once the pieces have spawned, so startLevel, or an equal wait, comes before drag. The results
// are read from the controller, LevelAssist, LevelSelect and the recorded settings and documents.
// The findHint test alone needs no scene.
const Vec2 kScreen = kGameScreen;

PieceTemplate shape(std::vector<BlockOffset> blocks) { return PieceTemplate{std::move(blocks)}; }

// Calls findHint directly on a table of placements. The order of choice it pins is a misplaced
// piece first, then the first unplaced piece, sent to a root of its shape that no equal piece
// holds yet.
TEST(LevelHint, PointsOutAMisplacedPieceFirstThenTheFirstUnplacedPieceOfAFreeSolutionRoot) {
    const PieceTemplate bar = shape({{0, 0}, {1, 0}, {2, 0}});
    const PieceTemplate dot = shape({{0, 0}});
    // Two identical bars and a dot; the solution puts the bars at 0,0 and 0,1, the dot at 5,5.
    const std::vector<Cell> solution{{0, 0}, {0, 1}, {5, 5}};
    // One row of the table. placed runs parallel to the pieces (bar, bar, dot), and an empty entry
    // means that the piece still waits in its slot.
    struct Case {
        const char* what;
        std::vector<std::optional<Cell>> placed;
        Hint::Kind kind;
        std::size_t piece;
        Cell root;
    };
    // The two bars have the same shape, so their roots are interchangeable. With the second bar on
    // 0,0 the first is sent to 0,1, although the solution lists 0,0 for it. Two bars on 0,0 use
    // that root up once, so the later one counts as misplaced.
    const std::vector<Case> cases{
        {"fresh level: the first piece, at its own root", {{}, {}, {}}, Hint::Kind::place, 0, {0, 0}},
        {"first bar placed right: the second bar", {Cell{0, 0}, {}, {}}, Hint::Kind::place, 1, {0, 1}},
        {"bars swapped are both right: the dot", {Cell{0, 1}, Cell{0, 0}, {}}, Hint::Kind::place, 2, {5, 5}},
        {"second bar on the first's root: the first goes to the root left",
         {{}, Cell{0, 0}, {}}, Hint::Kind::place, 0, {0, 1}},
        {"a misplaced dot comes before the unplaced bars", {{}, {}, Cell{7, 7}}, Hint::Kind::misplaced, 2, {7, 7}},
        {"two bars on one root: the second is misplaced", {Cell{0, 0}, Cell{0, 0}, {}}, Hint::Kind::misplaced, 1,
         {0, 0}},
        {"all placed right: nothing", {Cell{0, 0}, Cell{0, 1}, Cell{5, 5}}, Hint::Kind::none, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // The order must match that of solution, because pieces and roots are paired by index.
        std::vector<PieceInPlay> pieces{{bar, c.placed[0]}, {bar, c.placed[1]}, {dot, c.placed[2]}};
        Hint h = findHint(pieces, solution);
        EXPECT_EQ(h.kind, c.kind) << c.what;
        // When there is nothing to point at, only the kind is compared; the piece and root in that
        // row are fillers.
        if (h.kind == Hint::Kind::none) continue;
        EXPECT_EQ(h.piece, c.piece) << c.what;
        EXPECT_EQ(h.root, c.root) << c.what;
        EXPECT_EQ(h.cells, cellsOf(pieces[h.piece].shape, c.root)) << c.what;
    }
    // The root is added to each offset: 0,0 and 1,0 and 2,0 from root 2,3 give 2,3 and 3,3 and
    // 4,3, in the order of the shape's blocks.
    EXPECT_EQ(cellsOf(bar, {2, 3}), (std::vector<Cell>{{2, 3}, {3, 3}, {4, 3}}));
}

// The game scene on recording services, reading the shipped levels and piece set.
struct Game : ShippedGame {
    // Total of the frames run so far, summed over the calls of run; scripts themselves start again
    // from zero each time.
    long long frame = 0;

    // Takes what an earlier session left behind: the settings, the documents and the day on the
    // calendar. A story over several days builds a new Game from the previous one's saved data.
    explicit Game(const std::map<std::string, int32_t>& stored = {},
                  const std::map<std::string, std::string>& documents = {}, int64_t day = 20804) {
        // Documents and day are put in place before start, so that the scene comes up with them
        // already there.
        tp.documents.docs = documents;
        tp.calendar.day = day;
        start(stored);
    }
    GameController& gc() { return *refs.controller; }
    LevelAssist& assist() { return *refs.assist.assist; }
    // Runs the script (frames counted from now) and then until frames have passed.
    void run(const std::string& script, long long frames) { frame += ShippedGame::run(script, frames); }
    // Gives the puzzle together with its solution roots, so a test can compare a hint with them. A
    // level that can't be solved ends the test here through value().
    SolvedLevel solved(int level) {
        return solveLevelText(*shipped.load("Levels/level" + std::to_string(level)), pieces()).value();
    }
    // Starts the numbered level from the start screen and waits until its pieces can be dragged.
    void startLevel(size_t pieceCount) {
        // The button is pressed at frame 2, so those two frames are added to the spawning time,
        // which grows with the number of pieces.
        run("2 widget playButton\n", 2 + framesUntilDraggable(pieceCount));
    }
    // Plays the drags now and waits until the last drop is decided.
    void drag(const std::vector<Drag>& drags) {
        std::ostringstream script;
        // writeDragScript returns the frame of its last event. The 30 frames added below leave
        // time for that drop to be decided before the test reads any state.
        long long last = writeDragScript(drags, 1, script);
        run(script.str(), last + 30);
    }
    int placedCount() {
        // Counts from the pieces' own inplace flags, which gives a check independent of the
        // controller's piecestogo.
        int n = 0;
        for (SceneObject* p : assist().pieces()) n += p->get<snapToGrid>()->inplace ? 1 : 0;
        return n;
    }
};

// A root for the shape on free cells of the grid other than avoid, or nullopt.
std::optional<Cell> otherFreeRoot(const RaisedGrid& raised, const PieceTemplate& shape, Cell avoid) {
    // Scans i first and then j, and returns the first root that fits, so the same level gives the
    // same wrong drop on every run.
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 0; j < kBoardSize; ++j) {
            if (Cell{i, j} == avoid) continue;
            bool fits = true;
            // The bounds are tested before raised is indexed, and the && chain stops at the first
            // failure, so a shape reaching over the edge reads nothing outside the grid.
            for (Cell c : cellsOf(shape, {i, j}))
                fits = fits && c.i >= 0 && c.j >= 0 && c.i < kBoardSize && c.j < kBoardSize && !raised[c.i][c.j];
            if (fits) return Cell{i, j};
        }
    return std::nullopt;
}

TEST(LevelAssistStory, AHintPointsAtTheSolutionsCellsAndAfterAMisplacedDropAtThatPiece) {
    Game g;
    SolvedLevel s = g.solved(0);
    g.startLevel(s.roots.size());
    ASSERT_EQ(g.gc().piecestogo, static_cast<int32_t>(s.roots.size()));
    EXPECT_TRUE(g.refs.assist.controls->activeSelf());

    g.run("1 widget hintButton\n", 2);
    const Hint first = g.assist().shownHint();
    ASSERT_EQ(first.kind, Hint::Kind::place);
    // The piece it names is the solution's piece of that shape, and the cells are where it lies
    // in the solution.
    const PieceTemplate& pieceShape = s.puzzle.pieces[first.piece].shape;
    EXPECT_EQ(first.cells, cellsOf(pieceShape, s.roots[first.piece]));
    EXPECT_EQ(g.assist().hintsUsed(), 1);
    EXPECT_TRUE(g.scene->find("hintText")->get<TextLabel>()->enabled());
    // The lit cells lie on the tops of the cells the piece will fill (where its top face will be),
    // not on the holes' floors a cell lower; the waiting piece's marks on its own top, which is
    // lower as it waits drawn small, and as large as its blocks.
    const auto& marks = g.assist().object().get<DrawHint>()->marks;
    const float small = g.refs.board.trayScale;
    auto expectOnCellTops = [&](const char* when, size_t cells) {
        ASSERT_FALSE(marks.empty()) << when;
        for (size_t k = 0; k < marks.size(); ++k) {
            const bool onWaiting = k >= cells;  // after the cells, those of the waiting piece
            EXPECT_NEAR(marks[k].centre.y, layout::kPieceY + 0.5f * (onWaiting ? small : 1.0f), 0.05f) << when;
            EXPECT_NEAR(marks[k].size, onWaiting ? 0.96f * small : 0.96f, 1e-4f) << when;
        }
    };
    EXPECT_EQ(marks.size(), 2 * first.cells.size());
    expectOnCellTops("the piece's cells", first.cells.size());

    // Drop the first piece on free cells where the solution does not have it.
    std::optional<Cell> wrong = otherFreeRoot(s.puzzle.raised, s.puzzle.pieces[0].shape, s.roots[0]);
    ASSERT_TRUE(wrong) << "level 0 leaves room for a wrong drop";
    DragPlan plan = planDrags(g.pieces(), {{s.level.entries[0], s.puzzle.pieces[0].templateIndex, wrong->i, wrong->j}},
                              kScreen);
    ASSERT_EQ(plan.error, "");
    g.drag(plan.drags);
    ASSERT_EQ(g.placedCount(), 1) << "the wrong drop is accepted: it overlaps nothing";
    EXPECT_EQ(g.assist().shownHint().kind, Hint::Kind::none) << "a placement clears the hint shown";

    g.run("1 widget hintButton\n", 2);
    const Hint second = g.assist().shownHint();
    EXPECT_EQ(second.kind, Hint::Kind::misplaced);
    EXPECT_EQ(second.piece, 0u);
    EXPECT_EQ(second.root, *wrong);
    EXPECT_EQ(marks.size(), second.cells.size());
    expectOnCellTops("the misplaced piece", second.cells.size());
    EXPECT_EQ(g.assist().hintsUsed(), 2);
}

TEST(LevelAssistStory, UndoAndRestartSendPiecesHomeKeepTheCountRightAndTheLevelStillCompletes) {
    Game g({{"level", 5}});
    std::vector<Drag> drags = g.solution(5);
    ASSERT_GE(drags.size(), 3u);
    const int32_t n = static_cast<int32_t>(drags.size());
    g.startLevel(drags.size());
    // These baselines are taken after the level has started, so the start's own count, analytics
    // and ads are already in them, and a later difference can come only from undo or restart.
    const int32_t gameplayed = g.gc().gameplayed;
    const size_t analytics = g.tp.analytics.records.size();
    const size_t ads = g.tp.ads.shows.size();

    g.run("1 widget undoButton\n", 2);
    EXPECT_EQ(g.gc().piecestogo, n) << "nothing to undo on a fresh level";

    // With n pieces, two drops leave n - 2 to go, and one undo makes that n - 1.
    g.drag({drags[0], drags[1]});
    EXPECT_EQ(g.gc().piecestogo, n - 2);
    g.run("1 widget undoButton\n", 2);
    EXPECT_EQ(g.gc().piecestogo, n - 1) << "undo sends back the last placed piece only";
    EXPECT_EQ(g.placedCount(), 1);

    // The same drag can be used again because undo returned the piece to the slot from which the
    // drag was planned.
    g.drag({drags[1]});  // from its slot again
    EXPECT_EQ(g.gc().piecestogo, n - 2);
    g.run("1 widget restartButton\n", 2);
    EXPECT_EQ(g.gc().piecestogo, n);
    EXPECT_EQ(g.placedCount(), 0);
    EXPECT_TRUE(g.gc().isPlaying);
    EXPECT_EQ(g.gc().gameplayed, gameplayed) << "a restart is not a level start";
    EXPECT_EQ(g.tp.analytics.records.size(), analytics);
    EXPECT_EQ(g.tp.ads.shows.size(), ads);
    for (SceneObject* p : g.assist().pieces())
        EXPECT_EQ(p->worldPosition(), p->get<snapToGrid>()->startpos) << "every piece is back in its slot";

    // The full solution is played from the slots, which shows that undo and restart left no piece
    // or cell marked as taken.
    g.drag(drags);
    g.run("", 60);
    EXPECT_TRUE(g.gc().levelCompleted);
    EXPECT_EQ(g.gc().level, 6);
    EXPECT_EQ(g.tp.settings.savedValues().at("level"), 6);
    EXPECT_FALSE(g.refs.assist.controls->activeSelf()) << "no help controls over the level-end panel";
    // Three drops came before the restart and n after it. The restart keeps the earlier moves in
    // the count.
    EXPECT_GE(g.assist().moves(), n + 3);
}

// Ten levels are already unlocked, so playing index 3 is a replay. Tiles are indexed from zero and
// labelled from one: cells[3] reads "4", cells[10] is the next level to play and cells[11] is
// locked.
TEST(LevelSelectStory, ReplayingAnEarlierLevelChangesNoStoredProgressAndRecordsItsStats) {
    Game g({{"level", 10}, {"gameplayed", 7}});
    g.run("2 widget levelsButton\n", 5);
    LevelSelect& select = *g.refs.menus.levelSelect;
    ASSERT_TRUE(select.panel->activeSelf());
    EXPECT_EQ(select.page, 0);
    EXPECT_EQ(select.cells[3].number->text, "4");
    EXPECT_EQ(select.stateOf(3), LevelSelect::CellState::open) << "unlocked before any statistics were kept";
    EXPECT_EQ(select.cells[10].note->text, "NEXT");
    EXPECT_EQ(select.cells[11].note->text, "LOCKED");
    EXPECT_FALSE(select.cells[11].button->interactable);

    g.run("1 widget levelCell11\n", 3);  // locked: nothing starts
    EXPECT_FALSE(g.gc().isPlaying);
    const size_t analytics = g.tp.analytics.records.size();
    // Copied before the replay starts, so that the whole saved map can be compared afterwards and
    // not just the level key.
    const std::map<std::string, int32_t> storedBefore = g.tp.settings.savedValues();

    g.run("1 widget levelCell3\n", 2);
    EXPECT_FALSE(select.panel->activeSelf());
    EXPECT_TRUE(g.gc().isPlaying);
    std::vector<Drag> drags = g.solution(3);
    g.run("", framesUntilDraggable(drags.size()));
    g.drag(drags);
    g.run("", 60);
    ASSERT_TRUE(g.gc().levelCompleted);
    EXPECT_EQ(g.gc().levelUnlocked, 10);
    // level and levelUnlocked part here: the replay moves level from 3 to 4, while the unlock
    // count stays at 10.
    EXPECT_EQ(g.gc().level, 4) << "the level after the one replayed, as a replay leaves it";
    EXPECT_EQ(g.tp.settings.savedValues(), storedBefore) << "nothing stored";
    EXPECT_EQ(g.tp.settings.getInt("level"), 10);
    // The count goes from 7 to 8 in the controller only; the saved map compared above is
    // unchanged.
    EXPECT_EQ(g.gc().gameplayed, 8) << "every level start counts, replays too";
    EXPECT_TRUE(g.tp.games.progressReports.empty());
    EXPECT_TRUE(g.tp.games.scoreReports.empty());
    EXPECT_EQ(g.tp.analytics.records.size(), analytics) << "a replay records no analytics";

    const LevelRecord* r = g.assist().stats().level(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->solves, 1);
    EXPECT_GT(r->bestSeconds, 0.0);
    // Each drag of the solution is one move, so a replay without mistakes records as many moves as
    // there are pieces.
    EXPECT_EQ(r->fewestMoves, static_cast<int>(drags.size()));
    ASSERT_TRUE(g.tp.documents.docs.count("stats"));

    // Back on the start screen the select shows it solved.
    g.scene->input().backKey();
    g.run("30 widget levelsButton\n", 35);
    EXPECT_EQ(select.stateOf(3), LevelSelect::CellState::solved);
    EXPECT_NE(select.cells[3].note->text, "");
    // With the page open the back key closes it. The same key on the bare start screen would ask
    // to quit, hence the check on quitRequested.
    g.scene->input().backKey();
    g.run("", 2);
    EXPECT_FALSE(select.panel->activeSelf()) << "the back key closes the page";
    EXPECT_FALSE(g.scene->quitRequested()) << "and does not end the game";
}

TEST(LevelSelectStory, ThePageTurnsArePressableOnlyWhereThereIsAPageToTurnTo) {
    Game g;
    g.run("2 widget levelsButton\n", 5);
    LevelSelect& select = *g.refs.menus.levelSelect;
    ASSERT_GT(select.pageCount(), 2);
    auto pressable = [](const Ref<Button>& b) { return b->interactable; };
    EXPECT_FALSE(pressable(select.prevPage));
    EXPECT_TRUE(pressable(select.nextPage));
    g.run("1 widget levelPagePrev\n", 2);
    EXPECT_EQ(select.page, 0);
    g.run("1 widget levelPageNext\n", 2);
    EXPECT_EQ(select.page, 1);
    EXPECT_TRUE(pressable(select.prevPage));
    EXPECT_TRUE(pressable(select.nextPage));
    select.showPage(select.pageCount() - 1);
    EXPECT_TRUE(pressable(select.prevPage));
    EXPECT_FALSE(pressable(select.nextPage));
    EXPECT_EQ(select.cells[0].number->text, std::to_string((select.pageCount() - 1) * LevelSelect::kPerPage + 1));
    g.run("1 widget levelPageNext\n", 2);
    EXPECT_EQ(select.page, select.pageCount() - 1);
}

TEST(LevelSelectStory, TheWheelAndASwipeTurnThePagesAndASwipeOverATilePlaysNothing) {
    Game g;
    g.run("2 widget levelsButton\n", 5);
    LevelSelect& select = *g.refs.menus.levelSelect;
    ASSERT_GT(select.pageCount(), 2);
    g.run("1 wheel 1\n", 2);
    EXPECT_EQ(select.page, 1);
    // The step of -3 turns back one page, from 1 to 0. The later -1 finds no page before the
    // first.
    g.run("1 wheel -3\n3 wheel -1\n", 4);
    EXPECT_EQ(select.page, 0) << "a page a frame, and none before the first";
    // Tile 6 (column 1, row 1) is at (209, 358) on a 540 x 960 screen; level 1's tile at (87, 230).
    g.run("1 press 209 358\n2 move 150 360\n3 move 60 362\n4 release 9 362\n", 6);  // to the left
    EXPECT_EQ(select.page, 1);
    EXPECT_FALSE(g.gc().isPlaying);
    // 200 pixels across against 32 down: the sideways part decides, so the page turns back.
    g.run("1 press 87 358\n2 move 150 400\n3 release 287 390\n", 5);  // to the right, a little down
    EXPECT_EQ(select.page, 0);
    g.run("1 press 87 500\n2 move 87 700\n3 release 87 760\n", 5);  // down the page: no turn
    EXPECT_EQ(select.page, 0);
    // Level 1's tile: pressed, carried within it and let go there is a drag, not a tap.
    g.run("1 press 87 230\n2 move 110 232\n3 release 127 232\n", 5);
    EXPECT_EQ(select.page, 0);
    EXPECT_FALSE(g.gc().isPlaying);
    EXPECT_TRUE(select.panel->activeSelf());
    // The pointer wanders 3 pixels across and 1 down, which still counts as a tap; the 40 pixels
    // above did not.
    g.run("1 press 87 230\n3 release 90 231\n", 4);  // a tap, with a little wander
    EXPECT_TRUE(g.gc().isPlaying);
    EXPECT_EQ(g.gc().level, 0);
}

TEST(LevelSelectStory, TheDailyStreakCountsConsecutiveDaysAndStartsAgainAfterAMissedDay) {
    // Settings and documents travel from one day's Game to the next, as they would between runs of
    // the app.
    std::map<std::string, int32_t> stored;
    std::map<std::string, std::string> docs;
    const int64_t first = 20804;
    struct Day {
        int64_t day;
        int streak;
    };
    // Each day solves the next level, so every completion is a first one and not a replay.
    int level = 0;
    // Day first + 3 is left out, so the streak of 3 falls back to 1 on first + 4.
    for (Day d : {Day{first, 1}, Day{first + 1, 2}, Day{first + 2, 3}, Day{first + 4, 1}}) {
        Game g(stored, docs, d.day);
        std::vector<Drag> drags = g.solution(level);
        g.startLevel(drags.size());
        g.drag(drags);
        g.run("", 60);
        ASSERT_TRUE(g.gc().levelCompleted) << "day " << d.day;
        EXPECT_EQ(g.assist().stats().dailyStreak(d.day), d.streak) << "day " << d.day;
        g.scene->input().backKey();
        g.run("30 widget statsButton\n", 35);
        EXPECT_NE(g.scene->find("statsStreaks")->get<TextLabel>()->text.find(std::to_string(d.streak) + " day"),
                  std::string::npos);
        stored = g.tp.settings.savedValues();
        docs = g.tp.documents.docs;
        ++level;
    }
}

// The stored text is well-formed but is not usable statistics. The game must start with empty
// ones, keep the old text unchanged under the same name and log the reason.
TEST(LevelSelectStory, DamagedStatisticsAreKeptAsideAndTheGameStartsAfresh) {
    Game fresh({}, {{"stats", "{\"levels\": 5}"}});
    fresh.run("", 2);
    EXPECT_EQ(fresh.assist().stats().totalSolves(), 0);
    EXPECT_EQ(fresh.tp.documents.asideDocs.at("stats"), "{\"levels\": 5}");
    EXPECT_TRUE(fresh.tp.log.contains("statistics: "));
}

// Stats for levels 0 to 3 (solved on the given day), and the stars of the first three.
std::map<std::string, std::string> solvedWithStars(const std::string& stars) {
    PlayerStats stats;
    for (int32_t l = 0; l < 4; ++l) stats.recordSolve(l, 20.0 + l, 3, 0, 20804);
    return {{"stats", stats.toJson()}, {"stars", stars}};
}

// Each solved tile shows its level's best stars, lit from the left; a level solved before stars
// were kept, and the unsolved ones, show none. The statistics add them up.
TEST(LevelSelectStory, SolvedTilesShowTheirBestStarsAndTheStatisticsTheirTotal) {
    Game g({{"level", 5}}, solvedWithStars("{\"levels\": {\"0\": 3, \"1\": 2, \"2\": 1}}"));
    g.run("2 widget levelsButton\n", 5);
    LevelSelect& select = *g.refs.menus.levelSelect;
    ASSERT_EQ(select.page, 0);
    auto lit = [&](int tile) {
        std::string out;
        for (const Ref<Image>& star : select.cells[static_cast<size_t>(tile)].stars) {
            if (!star->shown()) return std::string("none");
            out += star->color.get() == select.starEarned ? '*' : '-';
        }
        return out;
    };
    EXPECT_EQ(lit(0), "***");
    EXPECT_EQ(lit(1), "**-");
    EXPECT_EQ(lit(2), "*--");
    EXPECT_EQ(lit(3), "none") << "solved before stars were kept";
    EXPECT_EQ(lit(5), "none") << "the next level";
    EXPECT_EQ(lit(9), "none") << "a locked level";
    g.scene->input().backKey();
    g.run("3 widget statsButton\n", 5);
    EXPECT_EQ(g.scene->find("statsStars")->get<TextLabel>()->text.get(), "6 STARS");
}

TEST(LevelSelectStory, DamagedStarsAreKeptAsideAndTheStatisticsStay) {
    Game g({{"level", 5}}, solvedWithStars("{\"levels\": {\"0\": 9}}"));
    g.run("", 2);
    EXPECT_EQ(g.assist().stars().total(), 0);
    EXPECT_EQ(g.tp.documents.asideDocs.at("stars"), "{\"levels\": {\"0\": 9}}");
    EXPECT_TRUE(g.tp.log.contains("stars: level 0 has stars that are not 1 to 3; kept aside, starting afresh"));
    EXPECT_EQ(g.assist().stats().solvedLevels(), 4);
    EXPECT_EQ(g.tp.documents.asideDocs.count("stats"), 0u);
}

}  // namespace
}  // namespace vt
