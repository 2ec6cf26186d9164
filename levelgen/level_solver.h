#pragma once

// Counts the ways a level's pieces fit its board.
//
// A solution puts every piece, at its fixed orientation, on free (not raised) cells of the 10 x 10
// board, no two overlapping. Pieces of the same shape are interchangeable: a solution is the set of
// covered positions per shape, so swapping two identical pieces is not another solution. Levels
// whose pieces cover every free cell are exact covers; for the others the cells left empty are part
// of the search too.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "levelmodel/level_text.h"
#include "levelmodel/piece_set.h"

namespace vt {

struct PuzzlePiece {
    int templateIndex = 0;
    PieceTemplate shape;
    SpawnSlotKind slot = SpawnSlotKind::Ordinary;  // where the game sets it out, by the entry's exact text
};

struct Puzzle {
    RaisedGrid raised{};
    std::vector<PuzzlePiece> pieces;  // one per piece entry, in entry order
};

// The puzzle a level definition poses. Fails with a message on an entry that is not a number or
// names no template of the set.
TextResult<Puzzle> makePuzzle(const LevelDefinition& level, const PieceSet& pieces);

int freeCellCount(const Puzzle& puzzle);
int blockCount(const Puzzle& puzzle);
// The pieces exactly fill the hole: nothing is left over and no free cell stays empty.
inline bool coversFreeCells(const Puzzle& puzzle) { return blockCount(puzzle) == freeCellCount(puzzle); }

struct SolveStats {
    std::uint64_t nodes = 0;  // search steps taken; a rough measure of how hard the level is
    bool gaveUp = false;      // the step budget ran out first: the answer is then incomplete
};

// Number of solutions, counting stops once it reaches limit (2 is enough to tell a unique level).
// A nodeBudget other than 0 stops the search after that many steps (see SolveStats::gaveUp).
std::uint64_t countSolutions(const Puzzle& puzzle, std::uint64_t limit, SolveStats* stats = nullptr,
                             std::uint64_t nodeBudget = 0);

struct Cell {
    int i = 0;  // local x
    int j = 0;  // local z
    friend bool operator==(const Cell&, const Cell&) = default;
};

// One solution: for each piece entry, the cell its root lands on. nullopt when there is none, or when
// a nodeBudget other than 0 ran out before one was found (stats tells the two apart).
std::optional<std::vector<Cell>> solveOne(const Puzzle& puzzle, SolveStats* stats = nullptr,
                                          std::uint64_t nodeBudget = 0);

// A level text read, turned into a puzzle and solved once.
struct SolvedLevel {
    LevelDefinition level;
    Puzzle puzzle;
    std::vector<Cell> roots;  // the root cell of each entry, in entry order
};

// The most pieces solveLevelText takes on: every spawn slot of the scene filled. The search grows
// steeply with the count, and a level with more could not be set out anyway.
inline constexpr std::size_t kMaxSolvePieces = kOrdinarySlots + 2;
// Search steps solveLevelText spends before it gives up; every shipped level needs far fewer.
inline constexpr std::uint64_t kSolveNodeBudget = 200'000'000;

// The solution of a level text, or a message: the text's fault, a piece it cannot have, too many
// pieces, a search that ran out of steps, or "no solution".
TextResult<SolvedLevel> solveLevelText(std::string_view text, const PieceSet& pieces,
                                       std::uint64_t nodeBudget = kSolveNodeBudget);

}  // namespace vt
