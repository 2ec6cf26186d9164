#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levelgen/level_check.h"
#include "levelgen/level_generator.h"
#include "levelgen/level_solver.h"
#include "levelplay/level_text.h"
#include "levelplay/piece_set.h"
#include "platform/local/dir_resources.h"

namespace vt {
namespace {

const PieceSet& shippedPieces() {
    static const PieceSet set = [] {
        TextResult<PieceSet> parsed = PieceSet::parse(DirResources().load("pieces").value_or(""));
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
        int minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        std::set<std::pair<int, int>> cells;
        for (const BlockOffset& b : blocks) {
            minX = std::min(minX, b.x), maxX = std::max(maxX, b.x);
            minZ = std::min(minZ, b.z), maxZ = std::max(maxZ, b.z);
        }
        // Shapes are compared where they lie, since pieces never rotate.
        for (const BlockOffset& b : blocks) cells.insert({b.x - minX, b.z - minZ});
        EXPECT_TRUE(shapes.insert(cells).second) << "template " << t << " repeats a shape";
        if (t != 2 && t != 10) {
            EXPECT_TRUE(maxX - minX < 3 && maxZ - minZ < 3) << "template " << t << " leaves its 3 x 3 slot";
        }
    }
}

// Small shapes for hand-made boards.
PieceTemplate shape(std::vector<BlockOffset> blocks) { return PieceTemplate{std::move(blocks)}; }
const PieceTemplate kOne = shape({{0, 0}});
const PieceTemplate kBarX2 = shape({{0, 0}, {1, 0}});
const PieceTemplate kBarZ2 = shape({{0, 0}, {0, 1}});
const PieceTemplate kBarX3 = shape({{0, 0}, {1, 0}, {2, 0}});
const PieceTemplate kCorner = shape({{0, 0}, {1, 0}, {0, 1}});
const PieceTemplate kSquare = shape({{0, 0}, {1, 0}, {0, 1}, {1, 1}});

// A board raised everywhere except the '.' cells of the picture; picture row i, character j is cell i,j.
Puzzle board(const std::vector<std::string>& picture, const std::vector<std::pair<int, PieceTemplate>>& pieces) {
    Puzzle puzzle;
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
    for (const Case& c : cases) EXPECT_EQ(countSolutions(c.puzzle, 1000), c.solutions) << c.what;
}

TEST(LevelSolver, StopsCountingAtTheLimit) {
    Puzzle open = board(std::vector<std::string>(10, ".........."), {{0, kOne}, {0, kOne}});
    EXPECT_EQ(countSolutions(open, 2), 2u);
    EXPECT_EQ(countSolutions(open, 5000), 4950u);  // 100 choose 2: the two singles are not told apart
    EXPECT_EQ(countSolutions(open, 0), 0u);
}

TEST(LevelSolver, SolveOneGivesEachEntryARootThatFillsTheHole) {
    Puzzle puzzle = board({"...", "...", "..."}, {{0, kOne}, {4, kCorner}, {6, kSquare}, {0, kOne}});
    ASSERT_TRUE(coversFreeCells(puzzle));
    std::optional<std::vector<Cell>> roots = solveOne(puzzle);
    ASSERT_TRUE(roots);
    ASSERT_EQ(roots->size(), puzzle.pieces.size());
    RaisedGrid covered = puzzle.raised;
    for (std::size_t e = 0; e < roots->size(); ++e) {
        for (const BlockOffset& b : puzzle.pieces[e].shape.blocks) {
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
    EXPECT_LT(countSolutions(open, 5000, &limited, 100), 4950u);
    EXPECT_TRUE(limited.gaveUp);
    EXPECT_EQ(limited.nodes, 100u);

    const std::string text = DirResources().load("Levels/level0").value_or("");
    ASSERT_TRUE(solveLevelText(text, shippedPieces()));
    TextResult<SolvedLevel> starved = solveLevelText(text, shippedPieces(), 1);
    ASSERT_FALSE(starved);
    EXPECT_NE(starved.error().find("giving up"), std::string::npos) << starved.error();
}

TEST(LevelSolver, ALevelWithMorePiecesThanTheSlotsIsRefusedBeforeTheSearch) {
    std::string text;
    for (int r = 0; r < 10; ++r) text += "0000000000\n";
    for (std::size_t k = 0; k <= kMaxSolvePieces; ++k) text += k ? ",0" : "0";
    TextResult<SolvedLevel> solved = solveLevelText(text, shippedPieces());
    ASSERT_FALSE(solved);
    EXPECT_NE(solved.error().find(std::to_string(kMaxSolvePieces + 1) + " pieces, more than"), std::string::npos)
        << solved.error();
}

TEST(LevelSolver, MakePuzzleRejectsEntriesThatNameNoTemplate) {
    LevelDefinition level;
    for (const char* bad : {"", "x", "-1", "15", "99"}) {
        level.entries = {"3", bad};
        TextResult<Puzzle> puzzle = makePuzzle(level, shippedPieces());
        ASSERT_FALSE(puzzle) << bad;
        EXPECT_NE(puzzle.error().find("piece entry 1"), std::string::npos) << puzzle.error();
    }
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
        LevelReport report = checkLevelText(formatLevel(level), shippedPieces());
        if (std::string(c.fault).empty())
            EXPECT_TRUE(report.passed()) << report.fault;
        else
            EXPECT_NE(report.fault.find(c.fault), std::string::npos) << c.fault << " / " << report.fault;
    }
    EXPECT_NE(checkLevelText("0000000000 1", shippedPieces()).fault.find("part"), std::string::npos);
}

TEST(LevelGenerator, MakesTheSameUniqueLevelFromTheSameSeed) {
    for (double difficulty : {0.0, 0.3, 0.7, 1.0}) {
        for (std::uint64_t seed : {1ull, 42ull, 20270101ull}) {
            std::string text = generateLevel(shippedPieces(), seed, difficulty);
            EXPECT_EQ(text, generateLevel(shippedPieces(), seed, difficulty));
            LevelReport report = checkLevelText(text, shippedPieces());
            EXPECT_TRUE(report.passed()) << "seed " << seed << " difficulty " << difficulty << ": " << report.fault
                                         << "\n" << text;
            TextResult<LevelDefinition> level = parseLevel(text);
            ASSERT_TRUE(level);
            EXPECT_LE(level->entries.size(), static_cast<std::size_t>(pieceCountFor(difficulty)));
        }
    }
    EXPECT_NE(generateLevel(shippedPieces(), 1, 0.5), generateLevel(shippedPieces(), 2, 0.5));
    EXPECT_NE(seedOfLevel(7, 0), seedOfLevel(7, 1));
    EXPECT_NE(seedOfLevel(7, 0), seedOfLevel(8, 0));
}

TEST(LevelGenerator, PieceCountRisesFromTwoToAllTheSlots) {
    EXPECT_EQ(pieceCountFor(0.0), 2);
    EXPECT_EQ(pieceCountFor(1.0), kOrdinarySlots + 2);
    EXPECT_EQ(pieceCountFor(7.0), kOrdinarySlots + 2);
    for (double d = 0.0; d < 1.0; d += 0.01) EXPECT_LE(pieceCountFor(d), pieceCountFor(d + 0.01)) << d;
}

TEST(LevelCheck, EveryShippedLevelHasExactlyOneSolution) {
    FolderReport report = checkLevelFolder(std::filesystem::path(VT_SOURCE_DATA_DIR) / "Levels", shippedPieces());
    ASSERT_TRUE(report.error.empty()) << report.error;
    ASSERT_EQ(report.levels.size(), 1000u);
    for (std::size_t k = 0; k < report.levels.size(); ++k) {
        const NamedLevelReport& level = report.levels[k];
        EXPECT_EQ(level.name, "level" + std::to_string(k));
        EXPECT_TRUE(level.report.passed()) << level.name << ": " << level.report.fault;
    }
    EXPECT_EQ(report.unique, 1000);

    // The first levels are gentle; the last ones have many more pieces.
    auto piecesOf = [](int k) {
        TextResult<LevelDefinition> level =
            parseLevel(DirResources().load("Levels/level" + std::to_string(k)).value_or(""));
        return level ? static_cast<int>(level->entries.size()) : 0;
    };
    for (int k = 0; k < 5; ++k) EXPECT_LE(piecesOf(k), 3) << "level" << k;
    int early = 0, late = 0;
    for (int k = 0; k < 100; ++k) {
        early += piecesOf(k);
        late += piecesOf(900 + k);
    }
    EXPECT_GT(late, 2 * early);
}

TEST(LevelCheck, OnlyTheGamesLevelTextsAreCheckedAndTheirNamesLeaveTheGamesOwnKeysAlone) {
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "vt_level_check_names";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "level4.txt");  // a folder, not a text
    std::string good = generateLevel(shippedPieces(), 3, 0.2);
    for (const char* name : {"level0.txt", "level1.txt", "level5.bak", "level6000.txt", "firstAD.txt"})
        std::ofstream(folder / name, std::ios::binary) << good;
    std::ofstream(folder / "level2.txt", std::ios::binary) << "broken";
    std::ofstream(folder / "notes", std::ios::binary) << "broken";
    // Bigger than any text the game takes: reported without being read past the limit.
    std::ofstream(folder / "level3.txt", std::ios::binary) << good << std::string(2 * 1024 * 1024, '\n');
    if (std::filesystem::exists("/dev/zero")) std::filesystem::create_symlink("/dev/zero", folder / "level7.txt");

    FolderReport report = checkLevelFolder(folder, shippedPieces());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(report.error.empty()) << report.error;
    std::vector<std::string> names, failing;
    for (const NamedLevelReport& level : report.levels) {
        names.push_back(level.name);
        if (!level.report.passed()) failing.push_back(level.name + ": " + level.report.fault);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"level0", "level1", "level2", "level3", "level6000", "firstAD"}));
    ASSERT_EQ(failing.size(), 4u);
    EXPECT_EQ(failing[1], "level3: larger than 1048576 bytes");
    EXPECT_EQ(failing[2], "level6000: name is one of the game's own remote configuration keys");
    EXPECT_EQ(report.failures, 4);
    EXPECT_EQ(report.unique, 2);

    EXPECT_FALSE(checkLevelFolder(folder, shippedPieces()).error.empty());
}

}  // namespace
}  // namespace vt
