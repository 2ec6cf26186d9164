#pragma once

// How hard a level is for a person, measured by playing it the way a careful player does.
//
// The careful player always works on the most constrained spot: of every free cell (each must be
// covered, the pieces fill the hole exactly) and every piece that is the last of its shape, the
// one with the fewest ways left to place a piece there. A spot with one way left is a forced move;
// a spot with two or more is a real choice, and the player tries its ways in some order, backing
// up when a spot is left with no way at all. Ties go to the lowest cell (scan order i * 10 + j),
// cells before pieces.
//
// The measure is the number of placements that player makes until the board is full, averaged over
// every order in which the ways of each choice may be tried (the effort). It is exact, not
// sampled: at each choice on the way to the solution, every wrong way is tried before the right one
// in half of the orders, and trying it costs every placement of its whole subtree. The difficulty is
// log2 of the effort: one step is twice the work. A level solved by forced moves alone has an
// effort of its piece count.
//
// Only exact covers are measured; for other puzzles measurePuzzle() says so and measures nothing.

#include <cstdint>
#include <optional>

#include "levelgen/level_solver.h"
#include "levelgen/level_strategies.h"

namespace vt {

struct LevelMeasure {
    bool measured = false;        // false: not an exact cover, or the search grew past its limit
    std::uint64_t solutions = 0;  // found by the whole search (every way is tried)
    std::uint64_t searchSize = 0; // placements made by the whole search, forced and guessed
    int pieces = 0;
    int choices = 0;              // real choices on the way to the solution
    int forcedAtStart = 0;        // cells filled by forced moves before the first choice
    int sizeSpread = 0;           // blocks of the biggest piece minus blocks of the smallest
    double effort = 0.0;          // expected placements until the board is full (see above)
    double difficulty = 0.0;      // log2(effort); 0 when not measured
    bool forcedOnly = false;      // the careful player meets no choice on the way at all
    bool greedy = false;          // some greedy fill (level_strategies.h) solves it
    // The first simple strategy that solves it (level_strategies.h); nullopt when none does. Its
    // forced moves see a little further than forcedOnly: a shape with as many places left as
    // pieces is set down too.
    std::optional<SimpleStrategy> simpleStrategy;
};

// The whole search stops after this many placements; a shippable level needs a tiny fraction.
inline constexpr std::uint64_t kMeasureSearchLimit = 2'000'000;

LevelMeasure measurePuzzle(const Puzzle& puzzle);

// True when any of the greedy fills of level_strategies.h fills the board.
bool solvedByGreedyFill(const Puzzle& puzzle);

}  // namespace vt
