#include "levelgen/level_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "levelgen/level_solver.h"
#include "levelmodel/level_text.h"
#include "levelmodel/level_numbers.h"

namespace vt {

namespace {

// Level numbers the game keeps for its own remote keys: a shipped text under them would shadow the
// daily or the weekly puzzle.
constexpr std::array<long, 2> kReservedNumbers = {levels::kDaily, levels::kWeekly};

// The number of a file name "level<digits>.txt" without leading zeros.
std::optional<long> levelNumberOf(const std::string& fileName) {
    constexpr std::string_view prefix = "level", suffix = ".txt";
    if (fileName.size() <= prefix.size() + suffix.size() || !fileName.starts_with(prefix) || !fileName.ends_with(suffix))
        return std::nullopt;
    std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    return std::stol(digits);
}

std::string rangeText(long first, long last) {
    return first == last ? "level" + std::to_string(first) : "levels " + std::to_string(first) + "-" + std::to_string(last);
}

// Levels that are alike, each named after the first one of its kind.
void markAlikeLevels(std::vector<NamedLevelReport>& levels, const std::vector<std::optional<std::string>>& keys) {
    std::map<std::string, std::size_t> firstOf;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto& key = keys[k];
        if (!key) continue;
        auto [it, fresh] = firstOf.emplace(*key, k);
        if (fresh || !levels[k].report.passed()) continue;
        levels[k].report.fault = "alike " + levels[it->second].name + ": the same pieces in the same hole, moved";
    }
}

}  // namespace

LevelReport checkLevelText(std::string_view text, const PieceSet& pieces, int index) {
    LevelReport report;
    TextResult<LevelDefinition> level = parseLevel(text);
    if (!level) {
        report.fault = level.error();
        return report;
    }
    int ordinary = 0, longSx = 0, longDx = 0;
    for (const std::string& entry : level->entries) {
        switch (spawnSlotOf(entry)) {
            case SpawnSlotKind::Ordinary: ++ordinary; break;
            case SpawnSlotKind::LongSx: ++longSx; break;
            case SpawnSlotKind::LongDx: ++longDx; break;
        }
    }
    TextResult<Puzzle> puzzle = makePuzzle(level.value(), pieces);
    if (!puzzle) {
        report.fault = puzzle.error();
        return report;
    }
    if (ordinary > kOrdinarySlots) {
        report.fault = std::to_string(ordinary) + " ordinary pieces, more than the " + std::to_string(kOrdinarySlots) +
                       " ordinary slots";
        return report;
    }
    if (longSx > 1 || longDx > 1) {
        report.fault = "more than one \"2\" or \"10\" piece; each long slot holds one";
        return report;
    }
    if (!coversFreeCells(puzzle.value())) {
        report.fault = std::to_string(blockCount(puzzle.value())) + " piece blocks for " +
                       std::to_string(freeCellCount(puzzle.value())) + " free cells";
        return report;
    }
    report.solutions = countSolutions(puzzle.value(), 2);
    if (report.solutions == 0) report.fault = "no solution";
    if (report.solutions > 1) report.fault = "more than one solution";
    if (report.solutions != 1) return report;
    report.measure = measurePuzzle(puzzle.value());
    if (!report.measure.measured) {
        report.fault = "the difficulty search grew past its limit";
        return report;
    }
    if (index >= 0) {
        std::string broken = ruleFault(ruleOfLevel(index), report.measure);
        if (!broken.empty()) report.fault = broken;
    }
    return report;
}

bool levelFileIsRead(const std::string& fileName) {
    std::optional<long> number = levelNumberOf(fileName);
    return number && std::find(kReservedNumbers.begin(), kReservedNumbers.end(), *number) == kReservedNumbers.end();
}

FolderReport checkLevelFiles(const std::vector<LevelFileEntry>& entries, const PieceSet& pieces) {
    FolderReport result;
    std::vector<NamedLevelReport> numbered, others;
    std::vector<std::optional<std::string>> keys;
    for (const LevelFileEntry& entry : entries) {
        const std::string& fileName = entry.fileName;
        std::optional<long> number = levelNumberOf(fileName);
        const bool regular = entry.regular;
        if (!number) {
            others.push_back({fileName, -1, {}});
            others.back().report.fault = regular ? "not a level file: levels are named levelN.txt"
                                                 : "not a level file: not a regular file";
            continue;
        }
        NamedLevelReport named{fileName.substr(0, fileName.size() - 4), static_cast<int>(*number), {}};
        std::optional<std::string> key;
        if (!regular) {
            named.report.fault = "not a regular file";
        } else if (std::find(kReservedNumbers.begin(), kReservedNumbers.end(), *number) != kReservedNumbers.end()) {
            named.report.fault = "name is one of the game's own remote configuration keys";
        } else if (!entry.readFault.empty()) {
            named.report.fault = entry.readFault;
        } else {
            named.report = checkLevelText(entry.text, pieces, named.index);
            TextResult<LevelDefinition> level = parseLevel(entry.text);
            TextResult<Puzzle> puzzle = level ? makePuzzle(level.value(), pieces) : TextResult<Puzzle>::failure("");
            if (puzzle) key = likenessKey(puzzle.value());
        }
        numbered.push_back(std::move(named));
        keys.push_back(std::move(key));
    }

    // Index order, so that of two alike levels the later one is named.
    std::vector<std::size_t> order(numbered.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return numbered[a].index < numbered[b].index; });
    std::vector<std::optional<std::string>> sortedKeys;
    for (std::size_t k : order) {
        result.levels.push_back(std::move(numbered[k]));
        sortedKeys.push_back(std::move(keys[k]));
    }
    markAlikeLevels(result.levels, sortedKeys);

    // The numbering runs from 0 without a gap; the reserved numbers stand apart.
    long expected = 0;
    std::vector<LevelMeasure> measures;
    bool gapless = true;
    for (const NamedLevelReport& level : result.levels) {
        if (std::find(kReservedNumbers.begin(), kReservedNumbers.end(), level.index) != kReservedNumbers.end()) continue;
        if (level.index > expected) {
            result.folderFaults.push_back(rangeText(expected, level.index - 1) + " missing: the numbering has a gap");
            gapless = false;
        }
        expected = level.index + 1;
        if (gapless) measures.push_back(level.report.measure);
    }
    if (result.levels.empty()) result.folderFaults.push_back("no level files");

    // The curve is judged only on a gapless run, whose hundreds mean what they say.
    result.hundreds = summarizeHundreds(measures);
    for (std::string& fault : curveFaults(result.hundreds)) result.folderFaults.push_back(std::move(fault));

    std::sort(others.begin(), others.end(), [](const NamedLevelReport& a, const NamedLevelReport& b) { return a.name < b.name; });
    for (NamedLevelReport& other : others) result.levels.push_back(std::move(other));
    for (const NamedLevelReport& level : result.levels) {
        if (level.report.solutions >= 1) ++result.solvable;
        if (level.report.solutions == 1) ++result.unique;
        if (!level.report.passed()) ++result.failures;
    }
    result.failures += static_cast<int>(result.folderFaults.size());
    return result;
}

}  // namespace vt
