#pragma once

// The simple strategies a player uses without thinking, and whether one of them solves a level.
//
// Forced moves alone: over and over, cover a free cell that only one place of the pieces left can
// cover, and set down the pieces of a shape that has just as many places left as pieces; solved
// when that fills the board.
//
// A greedy fill never backs up: it takes the next spot, puts there the first piece of its order
// that fits, and fails when a spot has none. The spots come in one of four orders:
//   - reading order of the level text: grid line 0 from its first character, then line 1, ...;
//   - screen order: the board's rows as the player sees them, from the far one at the top, each from
//     the left (cell i,j shows at column i, row j: x runs to the right, z towards the player);
//   - screen columns: the columns from the left, each from the top;
//   - the most constrained spot (as the careful player of level_measure.h picks it).
// In the first three the spot is the next free cell of the order: every cell before it is filled,
// so a piece fits there in one place at most. The pieces are tried in one of three orders: as the
// level lists them, as their spawn slots show on the screen, or the biggest first (ties as listed).
// Of several pieces of one shape the first one of the order is taken, and the next of that shape
// waits its turn; or else the player sees a shape where its first piece stands and keeps trying it
// there until the last piece of it is down.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "levelgen/level_solver.h"

namespace vt {

enum class CellOrder { textReading, screen, screenColumns, mostConstrained };
enum class PieceOrder { listed, screen, biggest };

struct SimpleStrategy {
    bool forcedMoves = false;  // true: forced moves alone; the orders below do not apply
    CellOrder cells = CellOrder::textReading;
    PieceOrder pieces = PieceOrder::listed;
    bool shapeAtFirstPiece = false;  // a shape keeps the turn of its first piece in the order
    friend bool operator==(const SimpleStrategy&, const SimpleStrategy&) = default;
};

// Forced moves alone first, then every greedy fill: the order in which a level is tried.
const std::vector<SimpleStrategy>& simpleStrategies();

// "forced moves alone", "a greedy fill (cells in reading order of the text, pieces as listed)", ...
std::string strategyName(const SimpleStrategy& strategy);

// Whether the strategy fills the board of an exact cover; false for any other puzzle.
bool solvesPuzzle(const SimpleStrategy& strategy, const Puzzle& puzzle);

// Every one of simpleStrategies() that solves the puzzle, in that order.
std::vector<SimpleStrategy> strategiesSolving(const Puzzle& puzzle);

// The first of simpleStrategies() that solves the puzzle; nullopt when none does.
std::optional<SimpleStrategy> simpleStrategyFor(const Puzzle& puzzle);

// The cells of the board (i * 10 + j) in a spot order other than the most constrained one.
inline constexpr std::size_t kCellCount = static_cast<std::size_t>(kBoardSize) * kBoardSize;
using CellSequence = std::array<int, kCellCount>;
CellSequence cellsInOrder(CellOrder order);

// Where the spawn slots show on the screen, top row first and each row from the left: the ordinary
// slots in the order they are used, then the slot of "10" (right of the third row), then that of
// "2" (the bottom row). ordinary counts the ordinary slot, for a piece of that kind.
int screenRankOfSlot(SpawnSlotKind kind, int ordinary);

// The piece entries of a puzzle in the order their spawn slots show on the screen.
std::vector<std::size_t> entriesInScreenOrder(const Puzzle& puzzle);

}  // namespace vt
