#include "levelgen/level_curve.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "levelmodel/piece_set.h"

namespace vt {

LevelRule ruleOfLevel(int index) {
    if (index < kTeachingLevels) return LevelRule::forcedOnly;
    if (index < kGentleLevels) return LevelRule::any;
    return LevelRule::needsChoices;
}

namespace {

// The trend: log2 of the effort along the levels. The teaching levels are forced moves only, so
// their effort is their piece count; from there the trend climbs in two straight stretches, gently
// to the end of the first hundred and then steadily to the top.
constexpr double kGentleStart = 2.4, kGentleEnd = 2.9;
constexpr double kTop = 7.0;
// Half the height of a tooth of the sawtooth.
constexpr double kToothHalfHeight = 0.35;

int teachingPieces(int index) { return 2 + index * 4 / kTeachingLevels; }  // 2 .. 5

double trendOf(double index) {
    if (index < kTeachingLevels) return std::log2(teachingPieces(static_cast<int>(index)));
    if (index < kGentleLevels)
        return kGentleStart + (kGentleEnd - kGentleStart) * (index - kTeachingLevels) / (kGentleLevels - kTeachingLevels);
    return kGentleEnd + (kTop - kGentleEnd) * (index - kGentleLevels) / (kShippedLevelCount - 1 - kGentleLevels);
}

// Most pieces a level may have: more pieces come in as the curve climbs, up to every slot.
int maxPiecesOf(int index) {
    if (index < kTeachingLevels) return teachingPieces(index);
    if (index < kGentleLevels) return 6;
    return std::min(kOrdinarySlots + 2, 7 + (index - kGentleLevels) / 150);
}

LevelGoal goalOfTrend(double index) {
    const int whole = static_cast<int>(std::lround(index));
    LevelGoal goal;
    goal.difficulty = trendOf(index);
    goal.maxPieces = maxPiecesOf(whole);
    goal.minPieces = whole < kTeachingLevels ? goal.maxPieces : std::max(4, goal.maxPieces - 2);
    goal.rule = ruleOfLevel(whole);
    goal.budget = 1500;
    return goal;
}

}  // namespace

LevelGoal goalAt(double position) {
    return goalOfTrend(std::clamp(position, 0.0, 1.0) * (kShippedLevelCount - 1));
}

LevelGoal goalOfLevel(int index) {
    LevelGoal goal = goalOfTrend(std::clamp(index, 0, kShippedLevelCount - 1));
    if (index >= kTeachingLevels) {
        // Each run of ten climbs from a breather below the trend to a peak above it.
        const int step = index % kToothLength;
        goal.difficulty += kToothHalfHeight * (2.0 * step / (kToothLength - 1) - 1.0);
    }
    goal.budget = 20000;
    return goal;
}

std::string likenessKey(const Puzzle& puzzle) {
    int lowI = kBoardSize, lowJ = kBoardSize;
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 0; j < kBoardSize; ++j)
            if (!puzzle.raised[i][j]) lowI = std::min(lowI, i), lowJ = std::min(lowJ, j);
    std::string key;
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 0; j < kBoardSize; ++j)
            if (!puzzle.raised[i][j]) key += std::to_string(i - lowI) + "," + std::to_string(j - lowJ) + " ";
    std::vector<int> templates;
    for (const PuzzlePiece& piece : puzzle.pieces) templates.push_back(piece.templateIndex);
    std::sort(templates.begin(), templates.end());
    key += "|";
    for (int t : templates) key += std::to_string(t) + ",";
    return key;
}

std::string ruleFault(LevelRule rule, const LevelMeasure& measure) {
    switch (rule) {
        case LevelRule::forcedOnly:
            if (!measure.forcedOnly) return "needs a choice, but a teaching level must fall to forced moves alone";
            break;
        case LevelRule::any: break;
        case LevelRule::needsChoices:
            if (measure.forcedOnly) return "falls to forced moves alone";
            if (measure.simpleStrategy) return "falls to " + strategyName(*measure.simpleStrategy);
            break;
    }
    return {};
}

std::vector<HundredSummary> summarizeHundreds(const std::vector<LevelMeasure>& measures) {
    std::vector<HundredSummary> out;
    for (std::size_t first = 0; first < measures.size(); first += 100) {
        std::size_t end = std::min(measures.size(), first + 100);
        std::vector<double> d;
        HundredSummary h;
        h.first = static_cast<int>(first);
        for (std::size_t k = first; k < end; ++k) {
            d.push_back(measures[k].difficulty);
            const std::optional<SimpleStrategy>& easy = measures[k].simpleStrategy;
            h.forcedOnly += easy.has_value() && easy->forcedMoves;
            h.greedy += measures[k].greedy;
        }
        h.levels = static_cast<int>(d.size());
        double sum = 0.0;
        for (double v : d) sum += v;
        h.mean = sum / static_cast<double>(d.size());
        std::sort(d.begin(), d.end());
        std::size_t n = d.size();
        h.median = n % 2 ? d[n / 2] : 0.5 * (d[n / 2 - 1] + d[n / 2]);
        h.lowest = d.front();
        h.highest = d.back();
        out.push_back(h);
    }
    return out;
}

std::vector<std::string> curveFaults(const std::vector<HundredSummary>& hundreds) {
    std::vector<std::string> faults;
    auto range = [](const HundredSummary& h) {
        return "levels " + std::to_string(h.first) + "-" + std::to_string(h.first + h.levels - 1);
    };
    for (std::size_t k = 1; k < hundreds.size(); ++k) {
        const HundredSummary &before = hundreds[k - 1], &now = hundreds[k];
        if (now.levels < 100 || before.levels < 100) continue;
        if (now.mean < before.mean + kMinStepPerHundred || now.median < before.median + kMinStepPerHundred)
            faults.push_back(range(now) + " are not harder than " + range(before));
    }
    return faults;
}

}  // namespace vt
