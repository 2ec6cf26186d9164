#pragma once

// Whether a level text is fit to ship: it parses, its entries name pieces the scene can set out,
// its pieces fill the hole exactly, and they do so in exactly one way. A numbered level must also
// keep the rule the difficulty curve sets at its index (level_curve.h).
//
// Whether a folder is fit to ship: every file in it is a level named levelN.txt, the numbers run
// from 0 without a gap, no two levels are alike, and the hundreds climb as the curve says. The
// check works on the folder's entries as the caller found them; it opens no file itself.

#include <cstdint>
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

// One entry of a level folder, as the caller that listed it found it.
struct LevelFileEntry {
    std::string fileName;
    bool regular = false;   // a regular file, or a link to one
    std::string text;       // what the file holds, when it was read
    std::string readFault;  // why it could not be read; empty when it was read or not wanted
};

// Whether the check looks into the text of a regular file of that name: levelN.txt (N decimal
// without leading zeros) with a number that is not one of the game's own keys. Every other entry,
// and every entry that is not a regular file, fails by its name or its kind alone, so a caller
// need not open it, and a folder of devices or pipes cannot block the check.
bool levelFileIsRead(const std::string& fileName);

// Checks every entry of a folder. Each name without its extension becomes a remote configuration
// key when the game starts, so those must be distinct and must not take one of the game's own keys.
// The report's error is the caller's to set, when it could not list the folder.
FolderReport checkLevelFiles(const std::vector<LevelFileEntry>& entries, const PieceSet& pieces);

}  // namespace vt
