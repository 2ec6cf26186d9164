/*
 * Decides by its key whether a remote value may be kept: advert timings are range-checked, level
 * texts are solved, and other keys pass unless the value holds a NUL. remoteValueCheck binds
 * remoteValueRefusal to its own piece set, as a callback for the remote configuration.
 */
#include "app/remote_values.h"

#include <algorithm>

#include "common/whole_number.h"
#include "levelgen/level_solver.h"

namespace vt {

namespace {

// "level12" is a level key; "level" alone and "level1a" are not, so their values are not solved.
bool isLevelKey(const std::string& key) {
    if (key == "CRAZY") return true;
    if (key.size() <= 5 || key.compare(0, 5, "level") != 0) return false;
    return std::all_of(key.begin() + 5, key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> remoteValueRefusal(const std::string& key, const std::string& value, const PieceSet& pieces) {
    if (value.find('\0') != std::string::npos) return "it holds a NUL character";
    if (key == "firstAD" || key == "frequencyAD") {
        std::optional<int32_t> minutes = parseWholeNumber(value);
        if (!minutes) return "it is not a whole number of minutes";
        if (*minutes < 0 || *minutes > kMaxAdMinutes)
            return "it is outside 0 to " + std::to_string(kMaxAdMinutes) + " minutes";
        return std::nullopt;
    }
    if (!isLevelKey(key) || value.empty()) return std::nullopt;
    TextResult<SolvedLevel> solved = solveLevelText(value, pieces);
    if (!solved) return "its level cannot be played: " + solved.error();
    SolveStats stats;
    // Counting up to 2 is enough to tell one solution from several. gaveUp must be tested before
    // the count, since a search cut short proves nothing.
    std::uint64_t ways = countSolutions(solved->puzzle, 2, &stats, kSolveNodeBudget);
    if (stats.gaveUp) return "its level could not be checked within " + std::to_string(kSolveNodeBudget) + " search steps";
    if (ways != 1) return "its level has more than one solution";
    return std::nullopt;
}

RemoteValueCheck remoteValueCheck(PieceSet pieces) {
    return [pieces = std::move(pieces)](const std::string& key, const std::string& value) {
        return remoteValueRefusal(key, value, pieces);
    };
}

}  // namespace vt
