#pragma once

// Whether a level text is fit to ship: it parses, its entries name pieces the scene can set out,
// its pieces fill the hole exactly, and they do so in exactly one way. A numbered level must also
// keep the rule the difficulty curve sets at its index (level_curve.h).
//
// Whether a folder is fit to ship: every file in it is a level named levelN.txt, the numbers run
// from 0 without a gap, no two levels are alike, and the hundreds climb as the curve says.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "levelgen/level_curve.h"
#include "levelgen/level_measure.h"
#include "levelmodel/piece_set.h"

namespace vt {

struct LevelReport {
    std::string fault;            // first rule the level breaks; empty when it passes
    std::uint64_t solutions = 0;  // counted up to 2; 0 when the level did not get as far as the search
    LevelMeasure measure;         // measured when the level has exactly one solution
    bool passed() const { return fault.empty(); }
};

// index: the level's number, to hold it to the curve's rule there; -1 for a text with no number.
LevelReport checkLevelText(std::string_view text, const PieceSet& pieces, int index = -1);

struct NamedLevelReport {
    std::string name;  // a level's name without ".txt" ("level12"); any other file's whole name
    int index = -1;    // the number of a file named levelN.txt; -1 for every other file
    LevelReport report;
};

struct FolderReport {
    std::string error;                     // the folder itself could not be read
    std::vector<NamedLevelReport> levels;  // numbered levels in index order, then other files by name
    std::vector<std::string> folderFaults; // gaps in the numbering, hundreds that do not climb
    std::vector<HundredSummary> hundreds;  // of the numbered levels from 0, while they run without a gap
    int solvable = 0;
    int unique = 0;
    int failures = 0;                      // failing files plus folder faults
};

// Largest text read as a level; anything bigger is not one.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t{64} * 1024;

// Checks every entry of the folder. Only regular files named levelN.txt are read (N decimal
// without leading zeros); every other entry fails without being opened, so a folder of devices or
// pipes cannot block the check. Each name without its extension becomes a remote configuration key
// when the game starts, so those must be distinct and must not take one of the game's own keys.
FolderReport checkLevelFolder(const std::filesystem::path& folder, const PieceSet& pieces);

}  // namespace vt
