#pragma once

// Where one piece of a level in play belongs, worked out from the level's solution and the pieces
// already on the board.
//
// Pieces of one shape are interchangeable, as in the solver: a placed piece is right when its root
// lies on a root that the solution gives its shape, whichever of the identical pieces that is.

#include <optional>
#include <vector>

#include "levelgen/level_solver.h"

namespace vt {

struct PieceInPlay {
    PieceTemplate shape;
    std::optional<Cell> placedAt;  // the root's cell, when the piece lies placed on the board
};

struct Hint {
    enum class Kind {
        none,       // every piece is placed where the solution has it
        misplaced,  // piece lies where the solution has no piece of its shape: take it away first
        place,      // piece belongs with its root on root
    };
    Kind kind = Kind::none;
    std::size_t piece = 0;     // index into the pieces given
    Cell root;                 // misplaced: where it lies; place: where it goes
    std::vector<Cell> cells;   // the board cells of that root and shape
};

// The cells a shape covers with its root on root.
std::vector<Cell> cellsOf(const PieceTemplate& shape, Cell root);

// solutionRoots: the root of each piece in one solution of the puzzle the pieces pose, in the
// same order. A misplaced piece is pointed out before any piece is placed; otherwise the first
// unplaced piece gets a free root of its shape.
Hint findHint(const std::vector<PieceInPlay>& pieces, const std::vector<Cell>& solutionRoots);

}  // namespace vt
