#pragma once

// Makes puzzles: levels whose pieces fill the hole in the board in exactly one way, with every
// other column raised, aimed at a difficulty of the measure in level_measure.h. The same seed and
// goal always give the same text, on any machine, so a puzzle can be made again from its seed (a
// numbered level, or a daily puzzle seeded by its date).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "levelgen/level_curve.h"
#include "levelmodel/piece_set.h"

namespace vt {

// The stable entry point for one puzzle: difficulty runs from 0 (the first teaching level) to 1
// (the top of the numbered levels' curve) and picks the goal the curve sets at that point, without
// its sawtooth (see goalAt()). Values outside are clamped.
//
// The set must hold templates 2 and 10 (the long pieces) and at least one other; the result is in
// the line-feed form with at most kOrdinarySlots ordinary entries and at most one "2" and one "10".
std::string generateLevel(const PieceSet& pieces, std::uint64_t seed, double difficulty);

struct GenerationStats {
    int candidates = 0;  // puzzles carved and solved
    int unique = 0;      // of them with exactly one solution
    double difficulty = 0.0;
    bool hit = false;    // within the goal's tolerance; otherwise the nearest that keeps its rules
};

// A level for a goal. Tries up to goal.budget unique candidates and keeps the first one within
// the tolerance, or else the nearest that keeps the goal's rules; when none keeps them it tries on
// (rules are never given up).
std::string generateLevelForGoal(const PieceSet& pieces, std::uint64_t seed, const LevelGoal& goal,
                                 GenerationStats* stats = nullptr);

// Numbered level index of the shipped run: the curve's goal for that index, seeded from runSeed.
std::string generateNumberedLevel(const PieceSet& pieces, std::uint64_t runSeed, int index,
                                  GenerationStats* stats = nullptr);

// The seed of the shipped levels: generateRun(pieces, kShippedSeed, 0, kShippedLevelCount, ...)
// rebuilds data/Levels exactly.
inline constexpr std::uint64_t kShippedSeed = 20261223;

// Numbered levels from..from+count-1 of the run seeded with runSeed, on up to threads threads; the
// result does not depend on the threads. No two levels of the run are alike up to translation (see
// likenessKey()): a level like an earlier one, or like one of earlier (the texts of the levels
// before from, for a run continued), is made again from its next seed. progress(done, count) is
// called on the calling thread as levels are finished.
std::vector<std::string> generateRun(const PieceSet& pieces, std::uint64_t runSeed, int from, int count,
                                     const std::vector<std::string>& earlier, int threads,
                                     const std::function<void(int, int)>& progress = {});

// How hard numbered level index is, of a run of levelCount levels: rising from 0 at the first
// level to 1 at the last.
double difficultyOfLevel(int index, int levelCount);

// The generator seed of numbered level index in a run seeded with runSeed, so that each level can
// be made again on its own. attempt > 0 gives further seeds for the same level (a level that
// repeats an earlier one is made again with the next attempt).
std::uint64_t seedOfLevel(std::uint64_t runSeed, int index, int attempt = 0);

// How many pieces a level of this difficulty gets at most.
int pieceCountFor(double difficulty);

}  // namespace vt
