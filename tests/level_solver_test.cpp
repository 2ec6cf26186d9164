/*
 * Checks the tools that parse, solve, measure, judge and generate levels, using hand-made boards
 * and the shipped data. A level text is parsed into a LevelDefinition, makePuzzle() joins it with
 * the piece set into a Puzzle, and the solver and the measure work on that. Boards small enough to
 * count by hand give exact expected numbers, while a separate plain player confirms the effort
 * figure on larger ones. The tests share one parsed piece set and read level files from the source
 * data folder, so changing either can break many of them at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/level_folder.h"
#include "levelgen/level_check.h"
#include "levelgen/level_curve.h"
#include "levelgen/level_generator.h"
#include "levelgen/level_measure.h"
#include "levelgen/level_solver.h"
#include "levelmodel/level_text.h"
#include "levelmodel/piece_set.h"
#include "platform/local/dir_resources.h"
#include "tests/temp_folder.h"

namespace vt {
namespace {

// Parses the piece file once, on the first call, and keeps the result for the whole run. A failed
// parse is reported in the test that happens to call first. It then yields an empty set, so later
// tests fail on their own checks without asking a failed result for its value.
const PieceSet& shippedPieces() {
    static const PieceSet set = [] {
        TextResult<PieceSet> parsed = PieceSet::parse(DirResources(VT_SOURCE_DATA_DIR).load("pieces").value_or(""));
        EXPECT_TRUE(parsed) << parsed.error();
        return parsed ? std::move(parsed).value() : PieceSet{};
    }();
    return set;
}

TEST(ShippedPieceSet, HasTheLongBarsAtTheirSlotsAndSmallDistinctPiecesElsewhere) {
    const PieceSet& set = shippedPieces();
    ASSERT_GE(set.size(), 11);
    EXPECT_EQ(set.at(2).blocks, (std::vector<BlockOffset>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(set.at(10).blocks, (std::vector<BlockOffset>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    std::set<std::set<std::pair<int, int>>> shapes;
    for (int t = 0; t < set.size(); ++t) {
        const std::vector<BlockOffset>& blocks = set.at(t).blocks;
        EXPECT_TRUE(blocks.size() >= 1 && blocks.size() <= 5) << "template " << t;
        // The extremes start at 0, so the box also takes in the root cell. A template with blocks
        // at x 1 to 3 and none at the root counts as 4 wide and would fail the slot check below.
        int minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        std::set<std::pair<int, int>> cells;
        for (const BlockOffset& b : blocks) {
            minX = std::min(minX, b.x), maxX = std::max(maxX, b.x);
            minZ = std::min(minZ, b.z), maxZ = std::max(maxZ, b.z);
        }
        // Shapes are compared where they lie, since pieces never rotate.
        for (const BlockOffset& b : blocks) cells.insert({b.x - minX, b.z - minZ});
        // insert() returns false in second when an equal cell set is already there, which makes it
        // the duplicate test. Two templates that differ by a rotation count as different shapes.
        EXPECT_TRUE(shapes.insert(cells).second) << "template " << t << " repeats a shape";
        if (t != 2 && t != 10) {
            EXPECT_TRUE(maxX - minX < 3 && maxZ - minZ < 3) << "template " << t << " leaves its 3 x 3 slot";
        }
    }
}

// Small shapes for hand-made boards.
PieceTemplate shape(std::vector<BlockOffset> blocks) { return PieceTemplate{std::move(blocks)}; }
const PieceTemplate kOne = shape({{0, 0}});
// Offsets are {x, z}, where x moves to another picture row and z to another character in the same
// row. An x bar therefore stands upright in a board picture and a z bar lies flat, which is why
// kBarX2 cannot enter the hole "..".
const PieceTemplate kBarX2 = shape({{0, 0}, {1, 0}});
const PieceTemplate kBarZ2 = shape({{0, 0}, {0, 1}});
const PieceTemplate kBarX3 = shape({{0, 0}, {1, 0}, {2, 0}});
const PieceTemplate kCorner = shape({{0, 0}, {1, 0}, {0, 1}});
const PieceTemplate kSquare = shape({{0, 0}, {1, 0}, {0, 1}, {1, 1}});

// A board raised everywhere except the '.' cells of the picture; picture row i, character j is cell i,j.
Puzzle board(const std::vector<std::string>& picture, const std::vector<std::pair<int, PieceTemplate>>& pieces) {
    Puzzle puzzle;
    // Starts from a fully covered board, so rows and characters left out of the picture stay
    // raised: {".."} is a hole of two cells and nothing else. A picture must not exceed the
    // board's size, as the indices are used unchecked.
    for (auto& row : puzzle.raised) row.fill(true);
    for (std::size_t i = 0; i < picture.size(); ++i)
        for (std::size_t j = 0; j < picture[i].size(); ++j)
            if (picture[i][j] == '.') puzzle.raised[i][j] = false;
    for (const auto& [index, piece] : pieces) puzzle.pieces.push_back(PuzzlePiece{index, piece});
    return puzzle;
}

TEST(LevelSolver, CountsSolutionsOnSmallBoards) {
    struct Case {
        const char* what;
        Puzzle puzzle;
        std::uint64_t solutions;
    };
    // Some counts by hand: in a row of three, the bar takes the first two or the last two cells,
    // and the single takes the other, giving 2. Two singles in three cells give 3, since pieces
    // need not fill the hole and equal pieces are not told apart. With no pieces, the one empty
    // arrangement counts as 1.
    const std::vector<Case> cases = {
        {"bar across a corner hole", board({"..", "."}, {{5, kBarX3}}), 0},
        {"more blocks than free cells", board({".."}, {{5, kBarX3}}), 0},
        {"x bar in a z-shaped hole", board({".."}, {{1, kBarX2}}), 0},
        {"z bar in its own hole", board({".."}, {{3, kBarZ2}}), 1},
        {"square and corner in their hole", board({"...", "..", ""}, {{6, kSquare}, {0, kOne}}), 1},
        {"single and bar in a row of three", board({".", ".", "."}, {{0, kOne}, {1, kBarX2}}), 2},
        {"bar and two singles in a square", board({"..", ".."}, {{1, kBarX2}, {0, kOne}, {0, kOne}}), 2},
        {"four identical singles in a square", board({"..", ".."}, {{0, kOne}, {0, kOne}, {0, kOne}, {0, kOne}}), 1},
        {"two identical bars in a row of four", board({".", ".", ".", "."}, {{1, kBarX2}, {1, kBarX2}}), 1},
        {"corner and single in a square", board({"..", ".."}, {{4, kCorner}, {0, kOne}}), 1},
        {"two singles left over in a row of three", board({"...", }, {{0, kOne}, {0, kOne}}), 3},
        {"one single on an open board", board(std::vector<std::string>(10, ".........."), {{0, kOne}}), 100},
        {"no pieces", board({".."}, {}), 1},
    };
    // The limit of 1000 lies well above the largest expected count, 100, so it never cuts a result
    // short.
    for (const Case& c : cases) EXPECT_EQ(countSolutions(c.puzzle, 1000), c.solutions) << c.what;
}

TEST(LevelSolver, StopsCountingAtTheLimit) {
    Puzzle open = board(std::vector<std::string>(10, ".........."), {{0, kOne}, {0, kOne}});
    EXPECT_EQ(countSolutions(open, 2), 2u);
    EXPECT_EQ(countSolutions(open, 5000), 4950u);  // 100 choose 2: the two singles are not told apart
    EXPECT_EQ(countSolutions(open, 0), 0u);
}

TEST(LevelSolver, SolveOneGivesEachEntryARootThatFillsTheHole) {
    // The pieces have 1 + 3 + 4 + 1 = 9 blocks for 9 free cells, so a placement without overlap
    // must also leave no gap.
    Puzzle puzzle = board({"...", "...", "..."}, {{0, kOne}, {4, kCorner}, {6, kSquare}, {0, kOne}});
    ASSERT_TRUE(coversFreeCells(puzzle));
    std::optional<std::vector<Cell>> roots = solveOne(puzzle);
    ASSERT_TRUE(roots);
    ASSERT_EQ(roots->size(), puzzle.pieces.size());
    // Begins with the raised cells and marks each block as it lands. A block on a marked cell is
    // either an overlap or outside the hole, and a cell still unmarked at the end is a gap, so
    // both together prove a full solution without relying on the solver.
    RaisedGrid covered = puzzle.raised;
    for (std::size_t e = 0; e < roots->size(); ++e) {
        for (const BlockOffset& b : puzzle.pieces[e].shape.blocks) {
            // Roots come in the order of the entries. A block's x is added to the row i and its z
            // to the column j.
            int i = (*roots)[e].i + b.x, j = (*roots)[e].j + b.z;
            ASSERT_TRUE(i >= 0 && i < kBoardSize && j >= 0 && j < kBoardSize);
            EXPECT_FALSE(covered[i][j]) << "entry " << e << " lands on a covered cell " << i << "," << j;
            covered[i][j] = true;
        }
    }
    for (const auto& row : covered)
        for (bool cell : row) EXPECT_TRUE(cell);

    EXPECT_FALSE(solveOne(board({"..", "."}, {{5, kBarX3}})));
}

TEST(LevelSolver, AStepBudgetEndsASearchAndSaysItGaveUp) {
    // Two singles on an open board: 4950 ways, so counting them all takes thousands of steps.
    Puzzle open = board(std::vector<std::string>(10, ".........."), {{0, kOne}, {0, kOne}});
    SolveStats unlimited, limited;
    EXPECT_EQ(countSolutions(open, 5000, &unlimited), 4950u);
    EXPECT_FALSE(unlimited.gaveUp);
    // A search that runs out of steps returns what it has found so far, so the number alone cannot
    // be trusted as a total; gaveUp tells the two apart. The node count stops exactly at the
    // budget of 100.
    EXPECT_LT(countSolutions(open, 5000, &limited, 100), 4950u);
    EXPECT_TRUE(limited.gaveUp);
    EXPECT_EQ(limited.nodes, 100u);

    const std::string text = DirResources(VT_SOURCE_DATA_DIR).load("Levels/level0").value_or("");
    // Solves the level without a small budget first, so the failure with one step can only come
    // from the budget and not from the level.
    ASSERT_TRUE(solveLevelText(text, shippedPieces()));
    TextResult<SolvedLevel> starved = solveLevelText(text, shippedPieces(), 1);
    ASSERT_FALSE(starved);
    EXPECT_NE(starved.error().find("giving up"), std::string::npos) << starved.error();
}

TEST(LevelSolver, ALevelWithMorePiecesThanTheSlotsIsRefusedBeforeTheSearch) {
    std::string text;
    for (int r = 0; r < 10; ++r) text += "0000000000\n";
    // The loop includes kMaxSolvePieces itself, so it writes one entry too many: the smallest list
    // that must be refused. The grid is left fully open, where a search over so many equal pieces
    // would be very long.
    for (std::size_t k = 0; k <= kMaxSolvePieces; ++k) text += k ? ",0" : "0";
    TextResult<SolvedLevel> solved = solveLevelText(text, shippedPieces());
    ASSERT_FALSE(solved);
    EXPECT_NE(solved.error().find(std::to_string(kMaxSolvePieces + 1) + " pieces, more than"), std::string::npos)
        << solved.error();
}

TEST(LevelSolver, MakePuzzleRejectsEntriesThatNameNoTemplate) {
    LevelDefinition level;
    for (const char* bad : {"", "x", "-1", "15", "99"}) {
        // A valid entry comes first, so the fault sits at index 1 and the message must count from
        // 0. "15" and "99" are proper numbers but lie outside the set.
        level.entries = {"3", bad};
        TextResult<Puzzle> puzzle = makePuzzle(level, shippedPieces());
        ASSERT_FALSE(puzzle) << bad;
        EXPECT_NE(puzzle.error().find("piece entry 1"), std::string::npos) << puzzle.error();
    }
    // Reading an entry as a number allows a leading space, a leading zero and a trailing carriage
    // return, so these become 2 and 10.
    level.entries = {" 02", "10\r"};
    TextResult<Puzzle> puzzle = makePuzzle(level, shippedPieces());
    ASSERT_TRUE(puzzle) << puzzle.error();
    EXPECT_EQ(puzzle->pieces[0].templateIndex, 2);
    EXPECT_EQ(puzzle->pieces[1].templateIndex, 10);
}

TEST(LevelCheck, NamesTheRuleALevelBreaks) {
    // Hole: the cells 0,0..0,3 (a bar of 4 along z) and 1,0 beside cell 0,0.
    LevelDefinition level;
    for (auto& row : level.raised) row.fill(true);
    for (int j = 0; j < 4; ++j) level.raised[0][j] = false;
    level.raised[1][0] = false;
    struct Case {
        std::vector<std::string> entries;
        const char* fault;  // "" when the level passes
    };
    // The hole has five cells. Two "3" bars can only fill row 0, leaving 1,0 to the single, so the
    // first case is unique. One bar and three singles also have five blocks but leave the bar a
    // choice of places. "10\r" is not the exact text "10", so with eight "0" entries it makes nine
    // ordinary pieces.
    const std::vector<Case> cases = {
        {{"3", "3", "0"}, ""},
        {{"1", "13"}, ""},
        {{"5", "3"}, "no solution"},
        {{"3", "0", "0", "0"}, "more than one solution"},
        {{"3", "3"}, "4 piece blocks for 5 free cells"},
        {{"2", "0"}, "no solution"},
        {{"0", "0", "0", "0", "0", "0", "0", "0", "0"}, "9 ordinary pieces"},
        {{"0", "0", "0", "0", "0", "0", "0", "0", "10\r"}, "9 ordinary pieces"},
        {{"2", "2", "0"}, "more than one \"2\" or \"10\""},
        {{"3", "3", "x"}, "is not a number"},
        {{"3", "3", "15"}, "does not hold"},
    };
    for (const Case& c : cases) {
        level.entries = c.entries;
        // Goes through formatLevel() so that the entries are judged as text, the way a file would
        // be, with the carriage return still in place.
        LevelReport report = checkLevelText(formatLevel(level), shippedPieces());
        if (std::string(c.fault).empty())
            EXPECT_TRUE(report.passed()) << report.fault;
        else
            EXPECT_NE(report.fault.find(c.fault), std::string::npos) << c.fault << " / " << report.fault;
    }
    // Splits into two parts only, so it fails in the parser before any rule about pieces is looked
    // at.
    EXPECT_NE(checkLevelText("0000000000 1", shippedPieces()).fault.find("part"), std::string::npos);
}

TEST(LevelGenerator, MakesTheSameUniqueLevelFromTheSameSeed) {
    for (double difficulty : {0.0, 0.3, 0.7, 1.0}) {
        for (std::uint64_t seed : {1ull, 42ull, 20270101ull}) {
            std::string text = generateLevel(shippedPieces(), seed, difficulty);
            // Generating twice must give the same text byte for byte, since the shipped levels are
            // rebuilt from their seed.
            EXPECT_EQ(text, generateLevel(shippedPieces(), seed, difficulty));
            LevelReport report = checkLevelText(text, shippedPieces());
            EXPECT_TRUE(report.passed()) << "seed " << seed << " difficulty " << difficulty << ": " << report.fault
                                         << "\n" << text;
            TextResult<LevelDefinition> level = parseLevel(text);
            ASSERT_TRUE(level);
            // The piece count for a difficulty is an upper limit: the generator may return a level
            // with fewer entries.
            EXPECT_LE(level->entries.size(), static_cast<std::size_t>(pieceCountFor(difficulty)));
        }
    }
    EXPECT_NE(generateLevel(shippedPieces(), 1, 0.5), generateLevel(shippedPieces(), 2, 0.5));
    // Both arguments must influence the seed, or neighbouring levels, or runs with neighbouring
    // base seeds, would come out the same.
    EXPECT_NE(seedOfLevel(7, 0), seedOfLevel(7, 1));
    EXPECT_NE(seedOfLevel(7, 0), seedOfLevel(8, 0));
}

TEST(LevelGenerator, PieceCountRisesFromTwoToAllTheSlots) {
    EXPECT_EQ(pieceCountFor(0.0), 2);
    EXPECT_EQ(pieceCountFor(1.0), kOrdinarySlots + 2);
    // A difficulty above 1 is held at the maximum. The extra 2 beyond the ordinary slots are the
    // long pieces "2" and "10", which have places of their own.
    EXPECT_EQ(pieceCountFor(7.0), kOrdinarySlots + 2);
    for (double d = 0.0; d < 1.0; d += 0.01) EXPECT_LE(pieceCountFor(d), pieceCountFor(d + 0.01)) << d;
}

TEST(LevelCheck, EveryShippedLevelHasExactlyOneSolutionAndTheSetFollowsTheCurve) {
    FolderReport report = checkLevelFolder(std::filesystem::path(VT_SOURCE_DATA_DIR) / "Levels", shippedPieces());
    ASSERT_TRUE(report.error.empty()) << report.error;
    ASSERT_EQ(report.levels.size(), 1000u);
    for (std::size_t k = 0; k < report.levels.size(); ++k) {
        const NamedLevelReport& level = report.levels[k];
        // The report lists levels by number, not by name, so level2 comes before level10 and the
        // position k can be used as the level number below.
        EXPECT_EQ(level.name, "level" + std::to_string(k));
        EXPECT_TRUE(level.report.passed()) << level.name << ": " << level.report.fault;
    }
    EXPECT_EQ(report.unique, 1000);
    EXPECT_EQ(report.failures, 0);
    for (const std::string& fault : report.folderFaults) ADD_FAILURE() << fault;

    // The teaching levels are small and fall to forced moves; past the first hundred nothing does,
    // and no greedy fill gets through either.
    for (int k = 0; k < kTeachingLevels; ++k) {
        const LevelMeasure& m = report.levels[static_cast<std::size_t>(k)].report.measure;
        EXPECT_TRUE(m.forcedOnly) << "level" << k;
        if (k < 5) {
            EXPECT_LE(m.pieces, 3) << "level" << k;
        }
    }
    ASSERT_EQ(report.hundreds.size(), 10u);
    // Starts at 1 because the first hundred holds the teaching and gentle levels, which may fall
    // to forced moves or to a greedy fill.
    for (std::size_t h = 1; h < report.hundreds.size(); ++h) {
        EXPECT_EQ(report.hundreds[h].forcedOnly, 0) << "hundred " << h;
        EXPECT_EQ(report.hundreds[h].greedy, 0) << "hundred " << h;
    }
}

std::string shippedText(int index) { return DirResources(VT_SOURCE_DATA_DIR).load("Levels/level" + std::to_string(index)).value_or(""); }

// Measures a text without applying the rules of checkLevelText(), so a test can look at levels by
// what they demand, wherever they stand on the curve.
LevelMeasure measureOf(const std::string& text) {
    TextResult<LevelDefinition> level = parseLevel(text);
    EXPECT_TRUE(level) << level.error();
    TextResult<Puzzle> puzzle = makePuzzle(level.value(), shippedPieces());
    EXPECT_TRUE(puzzle) << puzzle.error();
    return measurePuzzle(puzzle.value());
}

// The same hole one column over (grid character c moves to c + 1): alike, but not the same text.
std::string shifted(const std::string& text) {
    LevelDefinition level = parseLevel(text).value();
    RaisedGrid moved;
    for (auto& row : moved) row.fill(true);
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 0; j < kBoardSize; ++j)
            if (!level.raised[i][j]) {
                EXPECT_GT(j, 0) << "no room to move the hole";
                // Columns run against the characters, column 9 - c for character c, so moving the
                // text one place to the right means j - 1. A cell in column 0 would leave the
                // board. It is reported and skipped, so the chosen level must keep that column
                // covered.
                if (j > 0) moved[i][j - 1] = false;
            }
    level.raised = moved;
    return formatLevel(level);
}

// A folder of level files of its own (mkdtemp: concurrent runs never share it), removed afterwards.
struct LevelFolder {
    TempFolder scratch;
    // Initialised from scratch, so it has to be declared after it: members are built in the order
    // of their declaration.
    std::filesystem::path path = scratch.path();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the folder is checked. Binary mode keeps line feeds and carriage returns exactly as given.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / name, std::ios::binary) << text; }
};

// Keeps the failed levels only, by name, so the size of the map is the number of faulty files and
// a passing level is recognised by its absence.
std::map<std::string, std::string> faultsOf(const FolderReport& report) {
    std::map<std::string, std::string> faults;
    for (const NamedLevelReport& level : report.levels)
        if (!level.report.passed()) faults[level.name] = level.report.fault;
    return faults;
}

bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(LevelCheck, FolderNamesMustBeLevelsAndLeaveTheGamesOwnKeysAlone) {
    LevelFolder folder;
    for (int k = 0; k < 3; ++k) folder.write("level" + std::to_string(k) + ".txt", shippedText(k));
    for (const char* name : {"level1.bak", "README.md", "level01.txt", "firstAD.txt"}) folder.write(name, shippedText(3));
    folder.write("level6000.txt", shippedText(3));
    folder.write("level3.txt", "broken");
    std::filesystem::create_directories(folder.path / "level4.txt");
    // Opening a pipe for reading waits until someone writes to it, so a checker that opened these
    // would hang the test. One has a level's name and the other does not, which covers both ways
    // through the name check.
    ASSERT_EQ(::mkfifo((folder.path / "level5.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.path / "pipe").c_str(), 0600), 0);
    // Bigger than any level: reported without being read past the limit.
    folder.write("level6.txt", shippedText(3) + std::string(2 * 1024 * 1024, '\n'));
    // The link has a valid level name but leads to an endless device, so a check of the name alone
    // would start a read without end.
    std::filesystem::create_symlink("/dev/zero", folder.path / "level7.txt");

    // Returns at all: nothing that is not a regular file is opened, so the pipes cannot block it.
    FolderReport report = checkLevelFolder(folder.path, shippedPieces());
    ASSERT_TRUE(report.error.empty()) << report.error;
    std::map<std::string, std::string> faults = faultsOf(report);
    const std::map<std::string, std::string> expected = {
        {"README.md", "not a level file"},   {"firstAD.txt", "not a level file"},
        {"level01.txt", "not a level file"}, {"level1.bak", "not a level file"},
        {"pipe", "not a level file"},        {"level3", "part"},
        {"level4", "not a regular file"},    {"level5", "not a regular file"},
        {"level6", "larger than 65536 bytes"}, {"level7", "not a regular file"},
        {"level6000", "game's own remote configuration keys"},
    };
    // Must be compared before the loop below, because faults[name] inserts an empty text for a
    // missing name and would change the size.
    EXPECT_EQ(faults.size(), expected.size());
    for (const auto& [name, part] : expected)
        EXPECT_NE(faults[name].find(part), std::string::npos) << name << ": " << faults[name];
    EXPECT_EQ(report.unique, 3);
    EXPECT_EQ(report.failures, static_cast<int>(expected.size()));
    // The broken levels 3 to 7 still hold their numbers, so they leave no gap after level2, and
    // the refused level6000 does not make the numbers up to it count as missing.
    EXPECT_TRUE(report.folderFaults.empty()) << report.folderFaults.front();
}

TEST(LevelCheck, FailsOnAGapInTheNumberingAndOnLevelsAlikeUpToTranslation) {
    LevelFolder folder;
    folder.write("level0.txt", shippedText(0));
    folder.write("level1.txt", shippedText(1));
    folder.write("level2.txt", shippedText(1));           // the same text
    folder.write("level3.txt", shifted(shippedText(1)));  // the same hole one column over
    LevelDefinition level = parseLevel(shippedText(1)).value();
    std::reverse(level.entries.begin(), level.entries.end());
    // Makes sure that reversing the entries really changed the text. Otherwise level4 would just
    // repeat the identical text case of level2.
    ASSERT_NE(formatLevel(level), shippedText(1));
    folder.write("level4.txt", formatLevel(level));  // the same pieces in another order
    folder.write("level7.txt", shippedText(7));
    folder.write("level9.txt", shippedText(9));

    FolderReport report = checkLevelFolder(folder.path, shippedPieces());
    std::map<std::string, std::string> faults = faultsOf(report);
    EXPECT_EQ(faults.size(), 3u);
    for (const char* alike : {"level2", "level3", "level4"})
        EXPECT_NE(faults[alike].find("alike level1"), std::string::npos) << alike << ": " << faults[alike];
    EXPECT_TRUE(anyContains(report.folderFaults, "levels 5-6 missing")) << report.folderFaults.size();
    EXPECT_TRUE(anyContains(report.folderFaults, "level8 missing"));
    // Three levels alike level1 and two gaps make five. The gap 5-6 counts once although two
    // levels are missing from it.
    EXPECT_EQ(report.failures, 5);
    ASSERT_EQ(report.hundreds.size(), 1u);
    EXPECT_EQ(report.hundreds[0].levels, 5);  // the summary stops at the gap

    std::filesystem::remove_all(folder.path);
    // With the folder gone, the check has to report an error of its own instead of an empty result
    // that looks like success.
    EXPECT_FALSE(checkLevelFolder(folder.path, shippedPieces()).error.empty());
}

TEST(LevelCheck, HoldsEachLevelToTheRuleOfItsPlaceOnTheCurve) {
    // Shipped fixtures: a level of forced moves only, and one that needs a choice a greedy fill gets right.
    int forced = -1, greedy = -1, hard = -1;
    // Picks the first level of each kind from the range between the teaching and the gentle
    // limits, so the test does not depend on fixed level numbers. A greedy level must also need a
    // choice, or it would be just another forced one.
    for (int k = kTeachingLevels; k < kGentleLevels; ++k) {
        LevelMeasure m = measureOf(shippedText(k));
        if (m.forcedOnly && forced < 0) forced = k;
        if (!m.forcedOnly && m.greedy && greedy < 0) greedy = k;
        if (!m.greedy && hard < 0) hard = k;
    }
    ASSERT_GE(forced, 0);
    ASSERT_GE(greedy, 0);
    ASSERT_GE(hard, 0);
    struct Case {
        int level, index;
        const char* fault;  // "" when the level passes there
    };
    // The same text passes or fails by its index. Forced moves alone suit 5 and 50 but not
    // kGentleLevels. A greedy level suits 50, is too hard to teach at 5 and too easy at 999. With
    // index -1 no rule of place is applied.
    const std::vector<Case> cases = {
        {forced, 5, ""},
        {forced, 50, ""},
        {forced, kGentleLevels, "falls to forced moves alone"},
        {greedy, 50, ""},
        {greedy, 999, "falls to a greedy fill"},
        {greedy, 5, "teaching level must fall to forced moves alone"},
        {hard, 500, ""},
        {hard, -1, ""},
    };
    for (const Case& c : cases) {
        LevelReport report = checkLevelText(shippedText(c.level), shippedPieces(), c.index);
        if (std::string(c.fault).empty())
            EXPECT_TRUE(report.passed()) << "level" << c.level << " at " << c.index << ": " << report.fault;
        else
            EXPECT_NE(report.fault.find(c.fault), std::string::npos) << "level" << c.level << " at " << c.index;
    }
}

TEST(LevelCurve, AHundredThatIsNotHarderThanTheOneBeforeIsAFault) {
    auto run = [](std::vector<double> hundredMeans) {
        std::vector<LevelMeasure> measures;
        for (double mean : hundredMeans)
            for (int k = 0; k < 100; ++k) {
                LevelMeasure m;
                // Fifty levels lie 0.2 above the mean and fifty 0.2 below, so the average of the
                // hundred stays at the mean while single levels still go down from one to the
                // next. The curve must judge hundreds, not neighbours.
                m.difficulty = mean + (k % 2 ? 0.2 : -0.2);  // a sawtooth around the mean
                measures.push_back(m);
            }
        return curveFaults(summarizeHundreds(measures));
    };
    EXPECT_TRUE(run({2.0, 3.0, 4.0}).empty());
    // The third hundred rises by half the required step, which counts as not harder. The step from
    // there to 4.0 is large enough, so exactly one fault is expected.
    std::vector<std::string> flat = run({2.0, 3.0, 3.0 + kMinStepPerHundred / 2, 4.0});
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_NE(flat[0].find("levels 200-299 are not harder than levels 100-199"), std::string::npos) << flat[0];
    EXPECT_EQ(run({3.0, 2.0}).size(), 1u);
}

// A player of our own, as plain as can be, for checking the measure: it walks the search of the
// careful player with every way of each choice tried in a random order and counts its placements.
struct PlainPlayer {
    struct Way {
        int piece;
        std::set<std::pair<int, int>> cells;
    };
    std::vector<std::vector<std::pair<int, int>>> shapes;  // blocks of each piece
    std::vector<Way> all;                                  // every place of every piece in the hole
    std::set<std::pair<int, int>> open;                    // free cells not yet covered
    std::vector<bool> used;
    std::mt19937_64 rng;
    long long placements = 0;

    PlainPlayer(const Puzzle& puzzle, std::uint64_t seed) : rng(seed) {
        for (int i = 0; i < kBoardSize; ++i)
            for (int j = 0; j < kBoardSize; ++j)
                if (!puzzle.raised[i][j]) open.insert({i, j});
        for (const PuzzlePiece& piece : puzzle.pieces) {
            std::vector<std::pair<int, int>> blocks;
            for (const BlockOffset& b : piece.shape.blocks) blocks.push_back({b.x, b.z});
            // Gives identical pieces identical block lists whatever order their templates use,
            // since solve() and ways() compare shapes with a plain equality.
            std::sort(blocks.begin(), blocks.end());
            shapes.push_back(blocks);
        }
        used.assign(shapes.size(), false);
        for (int p = 0; p < static_cast<int>(shapes.size()); ++p)
            for (int ri = -10; ri < 20; ++ri)
                for (int rj = -10; rj < 20; ++rj) {
                    Way way{p, {}};
                    for (auto [x, z] : shapes[p]) way.cells.insert({ri + x, rj + z});
                    if (std::all_of(way.cells.begin(), way.cells.end(), [&](auto c) { return open.count(c) > 0; }))
                        all.push_back(way);
                }
    }

    // The list of ways is made once for the empty hole, so a way must be tested again during the
    // search: its piece must be unused and its cells still uncovered.
    bool fits(const Way& w) const {
        return !used[w.piece] && std::all_of(w.cells.begin(), w.cells.end(), [&](auto c) { return open.count(c) > 0; });
    }

    // The open ways that cover cell, or (piece >= 0) that place that piece; identical pieces on the
    // same cells are one way.
    std::vector<const Way*> ways(std::pair<int, int> cell, int piece) const {
        std::vector<const Way*> out;
        std::set<std::pair<std::vector<std::pair<int, int>>, std::set<std::pair<int, int>>>> seen;
        for (const Way& w : all) {
            if (piece >= 0 ? w.piece != piece : w.cells.count(cell) == 0) continue;
            // The order of the two tests matters. A way of a used piece must fail fits() before
            // its key is stored, or it would hide the same place for an identical piece that is
            // still free.
            if (fits(w) && seen.insert({shapes[w.piece], w.cells}).second) out.push_back(&w);
        }
        return out;
    }

    // Places one piece at the spot with the fewest ways, then calls itself for the rest. It
    // returns true with the pieces left in place, or false with open and used as they were before
    // the call.
    bool solve() {
        if (std::all_of(used.begin(), used.end(), [](bool u) { return u; })) return true;
        // The most constrained spot: cells in scan order, then the last piece of each shape.
        std::vector<const Way*> best;
        bool found = false;
        for (auto cell : open) {
            auto w = ways(cell, -1);
            // The strict comparison keeps the first cell in scan order on a tie. A cell that
            // nothing can cover leaves best empty, so the loop further down does nothing and the
            // branch ends without a placement.
            if (!found || w.size() < best.size()) best = w, found = true;
        }
        for (int p = 0; p < static_cast<int>(shapes.size()); ++p) {
            if (used[p]) continue;
            int same = 0;
            for (int q = 0; q < static_cast<int>(shapes.size()); ++q) same += !used[q] && shapes[q] == shapes[p];
            auto w = ways({}, p);
            if (w.empty()) return false;
            // A piece competes as a spot only when it is the last unused one of its shape. With
            // two equal pieces left, the ways of one do not say where that particular piece must
            // go.
            if (same == 1 && w.size() < best.size()) best = w;
        }
        std::shuffle(best.begin(), best.end(), rng);
        for (const Way* w : best) {
            // Counted before the recursion, so placements that are later taken back are included.
            // That waste is exactly what the effort measures.
            ++placements;
            used[w->piece] = true;
            for (auto c : w->cells) open.erase(c);
            if (solve()) return true;
            // Restores the cells and the piece in full before the next way is tried. The pointers
            // in best stay valid because the list of ways does not change after construction.
            for (auto c : w->cells) open.insert(c);
            used[w->piece] = false;
        }
        return false;
    }
};

TEST(LevelMeasure, TheEffortIsWhatAPlayerTryingWaysInRandomOrderSpendsOnAverage) {
    for (int k : {3, 150, 420}) {
        std::string text = shippedText(k);
        LevelMeasure m = measureOf(text);
        ASSERT_TRUE(m.measured);
        Puzzle puzzle = makePuzzle(parseLevel(text).value(), shippedPieces()).value();
        double total = 0;
        constexpr int kRuns = 300;
        for (int run = 0; run < kRuns; ++run) {
            // The run number is the seed, so the 300 players try different orders, yet the test
            // gives the same average each time. The tolerance of a tenth allows for the remaining
            // chance.
            PlainPlayer player(puzzle, static_cast<std::uint64_t>(run));
            ASSERT_TRUE(player.solve()) << "level" << k;
            total += static_cast<double>(player.placements);
        }
        EXPECT_NEAR(total / kRuns, m.effort, 0.1 * m.effort) << "level" << k;
        EXPECT_EQ(m.solutions, 1u) << "level" << k;
        EXPECT_EQ(m.pieces, static_cast<int>(puzzle.pieces.size()));
        if (m.forcedOnly) {
            // With forced moves there is one way at each step, so no placement is wasted and the
            // effort equals the number of pieces. Once a choice exists, wrong ways add to it.
            EXPECT_EQ(m.effort, m.pieces) << "level" << k;
            EXPECT_EQ(m.forcedAtStart, freeCellCount(puzzle)) << "level" << k;
            EXPECT_EQ(m.choices, 0);
        } else {
            EXPECT_GT(m.effort, m.pieces) << "level" << k;
            EXPECT_GE(m.choices, 1);
        }
    }
}

TEST(LevelMeasure, CountsForcedMovesChoicesAndTheCostOfWrongWaysOnSmallBoards) {
    // In the 2 x 2 hole the far corner cell takes only the single: forced, and the corner then is too.
    Puzzle corner = board({"..", ".."}, {{0, kOne}, {4, kCorner}});
    LevelMeasure m = measurePuzzle(corner);
    ASSERT_TRUE(m.measured);
    EXPECT_TRUE(m.forcedOnly);
    EXPECT_EQ(m.effort, 2.0);
    EXPECT_EQ(m.difficulty, 1.0);
    EXPECT_EQ(m.forcedAtStart, 4);
    EXPECT_EQ(m.sizeSpread, 2);
    EXPECT_TRUE(solvedByGreedyFill(corner));

    // In the 2 x 3 hole the last cell of the second row is the most constrained spot: the bar or the
    // single. The bar is right and the rest is forced (2 placements); the single is wrong, and
    // both ways of the next spot (the first cell) are dead ends (1 + 2 placements). Effort:
    // 1 + 2 + (1 + 2) / 2.
    Puzzle choice = board({"...", "..."}, {{4, kCorner}, {3, kBarZ2}, {0, kOne}});
    m = measurePuzzle(choice);
    ASSERT_TRUE(m.measured);
    EXPECT_EQ(m.solutions, 1u);
    EXPECT_FALSE(m.forcedOnly);
    EXPECT_EQ(m.choices, 1);
    EXPECT_EQ(m.forcedAtStart, 0);
    // The whole search tree: 3 placements through the bar and 3 through the single. A player who
    // tries the bar first spends 3, the other spends 3 + 3 = 6, and the average is 4.5.
    EXPECT_EQ(m.searchSize, 6u);
    EXPECT_DOUBLE_EQ(m.effort, 4.5);
    EXPECT_TRUE(m.greedy) << "the biggest piece first is right here";

    // Three blocks cannot cover six cells, and the bar needs three rows where the hole has two.
    // Such a puzzle must come back as not measured instead of with meaningless numbers.
    Puzzle loose = board({"...", "..."}, {{5, kBarX3}});
    EXPECT_FALSE(measurePuzzle(loose).measured);
    EXPECT_FALSE(solvedByGreedyFill(loose));
}

TEST(LevelGenerator, TheRunRebuildsTheShippedLevelsWhateverTheThreads) {
    constexpr int kLevels = 30;
    // One thread gives the reference. The run with three threads must return the same texts in the
    // same order, so the result may not depend on which level is finished first.
    std::vector<std::string> one = generateRun(shippedPieces(), kShippedSeed, 0, kLevels, {}, 1);
    std::vector<int> seen;
    std::vector<std::string> three =
        generateRun(shippedPieces(), kShippedSeed, 0, kLevels, {}, 3, [&](int done, int total) {
            EXPECT_EQ(total, kLevels);
            seen.push_back(done);
        });
    EXPECT_EQ(one, three);
    ASSERT_EQ(one.size(), static_cast<std::size_t>(kLevels));
    for (int k = 0; k < kLevels; ++k) EXPECT_EQ(one[static_cast<std::size_t>(k)], shippedText(k)) << "level" << k;
    ASSERT_FALSE(seen.empty());
    // The number of finished levels must never go back, even with several threads, and the last
    // call must report all 30.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), kLevels);

    // A continued run steers clear of the levels already there.
    std::vector<std::string> again = generateRun(shippedPieces(), kShippedSeed, 1, 1, {shippedText(1)}, 1);
    ASSERT_EQ(again.size(), 1u);
    Puzzle before = makePuzzle(parseLevel(shippedText(1)).value(), shippedPieces()).value();
    Puzzle after = makePuzzle(parseLevel(again[0]).value(), shippedPieces()).value();
    // Compares the likeness keys and not the texts, because a shifted hole or reordered pieces
    // would differ as text and still be the same level.
    EXPECT_NE(likenessKey(before), likenessKey(after));
    EXPECT_TRUE(checkLevelText(again[0], shippedPieces(), 1).passed());
}

}  // namespace
}  // namespace vt
