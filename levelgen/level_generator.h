#pragma once

// Makes puzzles: levels whose pieces fill the hole in the board in exactly one way, with every
// other column raised. The same seed and difficulty always give the same text, on any machine, so
// a puzzle can be made again from its seed (a numbered level, or a daily puzzle seeded by its date).

#include <cstdint>
#include <string>

#include "levelplay/piece_set.h"

namespace vt {

// difficulty runs from 0 (two pieces with an obvious fit) to 1 (the most pieces the slots hold,
// and the candidate that takes the most search). Values outside are clamped.
//
// The set must hold templates 2 and 10 (the long pieces) and at least one other; the result is in
// the line-feed form with at most kOrdinarySlots ordinary entries and at most one "2" and one "10".
std::string generateLevel(const PieceSet& pieces, std::uint64_t seed, double difficulty);

// How hard numbered level index is, of a run of levelCount levels: rising from 0 at the first
// level to 1 at the last.
double difficultyOfLevel(int index, int levelCount);

// The generator seed of numbered level index in a run seeded with runSeed, so that each level can
// be made again on its own.
std::uint64_t seedOfLevel(std::uint64_t runSeed, int index);

// How many pieces a level of this difficulty gets.
int pieceCountFor(double difficulty);

}  // namespace vt
