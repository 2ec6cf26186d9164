#pragma once

// Whether a level text is fit to ship: it parses, its entries name pieces the scene can set out,
// its pieces fill the hole exactly, and they do so in exactly one way.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "levelplay/piece_set.h"

namespace vt {

struct LevelReport {
    std::string fault;            // first rule the level breaks; empty when it passes
    std::uint64_t solutions = 0;  // counted up to 2; 0 when the level did not get as far as the search
    bool passed() const { return fault.empty(); }
};

LevelReport checkLevelText(std::string_view text, const PieceSet& pieces);

struct NamedLevelReport {
    std::string name;  // the text's name in the folder: its file name without extension
    LevelReport report;
};

struct FolderReport {
    std::string error;                     // the folder itself could not be read
    std::vector<NamedLevelReport> levels;  // numbered levels in index order, then other names
    int solvable = 0;
    int unique = 0;
    int failures = 0;
};

// Checks every level text of the folder: each regular file named "<name>.txt", as the game lists them.
// Each name becomes a remote configuration key when the game starts, so it must not take one of the
// game's own keys.
FolderReport checkLevelFolder(const std::filesystem::path& folder, const PieceSet& pieces);

}  // namespace vt
