#pragma once

// The designed difficulty curve of the numbered levels, in the measure of level_measure.h.
//
//   levels 0..19    teaching: few pieces, forced moves only, each a little bigger than the last
//   levels 20..99   the first real choices, rising
//   levels 100..    a rising sawtooth: each run of ten climbs from an easier breather to a peak,
//                   the next run starts a little above the last one's breather; no level falls to
//                   a simple strategy (forced moves alone or a greedy fill, level_strategies.h)
//
// Every hundred is harder than the one before, by its mean and by its median; the checker holds the
// shipped set to that and to the rules of each level.

#include <string>
#include <vector>

#include "levelgen/level_measure.h"

namespace vt {

inline constexpr int kShippedLevelCount = 1000;
inline constexpr int kTeachingLevels = 20;   // forced moves only
inline constexpr int kGentleLevels = 100;    // after these, no level falls to a simple strategy
inline constexpr int kToothLength = 10;      // levels from one breather to the next
// A hundred must beat the one before by this much, in mean and in median (log2 of the effort:
// 0.15 is about 11 % more work).
inline constexpr double kMinStepPerHundred = 0.15;

enum class LevelRule {
    forcedOnly,    // must be solved by forced moves alone
    any,           // no rule beyond a unique solution
    needsChoices,  // no simple strategy may solve it (level_strategies.h)
};

struct LevelGoal {
    double difficulty = 0.0;  // aimed at
    double tolerance = 0.1;
    int minPieces = 2;
    int maxPieces = 10;
    LevelRule rule = LevelRule::any;
    int budget = 400;         // unique candidates tried before the nearest is taken
};

LevelRule ruleOfLevel(int index);

// The goal of numbered level index, sawtooth included.
LevelGoal goalOfLevel(int index);

// The goal of the curve's trend at position 0 (level 0) to 1 (the last level), without the
// sawtooth: for puzzles made outside the numbered run.
LevelGoal goalAt(double position);

// Two levels are alike when one's hole is the other's moved along the board and they hand out the
// same pieces, in any order: the same puzzle for the player. Equal keys mean alike.
std::string likenessKey(const Puzzle& puzzle);

// Why a measured level breaks the rule of its index; empty when it keeps it.
std::string ruleFault(LevelRule rule, const LevelMeasure& measure);

struct HundredSummary {
    int first = 0;     // index of its first level
    int levels = 0;
    double mean = 0.0, median = 0.0, lowest = 0.0, highest = 0.0;
    int forcedOnly = 0, greedy = 0;  // levels forced moves alone solve, levels a greedy fill solves
};

// difficulty[k] and measures[k] are of level k; one summary per hundred (the last may be short).
std::vector<HundredSummary> summarizeHundreds(const std::vector<LevelMeasure>& measures);

// The faults of the curve as a whole: a complete hundred that is not harder than the one before.
std::vector<std::string> curveFaults(const std::vector<HundredSummary>& hundreds);

}  // namespace vt
