#include "levelgen/level_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>

#include "levelgen/level_solver.h"
#include "levelplay/level_text.h"

namespace vt {

namespace {

// The game takes no shipped text larger than this; neither does the check, which reports it instead.
constexpr std::size_t kMaxLevelBytes = 1024 * 1024;

constexpr std::array<std::string_view, 4> kReservedKeys = {"level6000", "level6666", "firstAD", "frequencyAD"};

// The index of a name "level<digits>" without leading zeros, for ordering the report.
std::optional<long> levelNumberOf(const std::string& name) {
    if (name.size() <= 5 || name.compare(0, 5, "level") != 0) return std::nullopt;
    std::string digits = name.substr(5);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    return std::stol(digits);
}

}  // namespace

LevelReport checkLevelText(std::string_view text, const PieceSet& pieces) {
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
    return report;
}

FolderReport checkLevelFolder(const std::filesystem::path& folder, const PieceSet& pieces) {
    FolderReport result;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        result.error = "cannot read " + folder.string() + ": " + ec.message();
        return result;
    }
    // Only what the game lists as a shipped text: a regular file named "<key>.txt". Anything else (a
    // folder, a device, a backup copy, the files of /proc) is not read at all.
    std::map<std::string, std::filesystem::path> byName;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() != ".txt" || !it->is_regular_file(typeError)) continue;
        byName.emplace(it->path().stem().string(), it->path());
    }

    for (const auto& [name, path] : byName) {
        NamedLevelReport named{name, {}};
        std::ifstream in(path, std::ios::binary);
        std::string text(kMaxLevelBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (std::find(kReservedKeys.begin(), kReservedKeys.end(), name) != kReservedKeys.end())
            named.report.fault = "name is one of the game's own remote configuration keys";
        else if (in.bad() || (!in && in.gcount() == 0 && !in.eof()))
            named.report.fault = "cannot read " + path.string();
        else if (text.size() > kMaxLevelBytes)
            named.report.fault = "larger than " + std::to_string(kMaxLevelBytes) + " bytes";
        else
            named.report = checkLevelText(text, pieces);
        result.levels.push_back(std::move(named));
    }

    std::stable_sort(result.levels.begin(), result.levels.end(), [](const NamedLevelReport& a, const NamedLevelReport& b) {
        std::optional<long> na = levelNumberOf(a.name), nb = levelNumberOf(b.name);
        if (na && nb) return *na < *nb;
        return na.has_value() && !nb.has_value();
    });
    for (const NamedLevelReport& level : result.levels) {
        if (level.report.solutions >= 1) ++result.solvable;
        if (level.report.solutions == 1) ++result.unique;
        if (!level.report.passed()) ++result.failures;
    }
    return result;
}

}  // namespace vt
