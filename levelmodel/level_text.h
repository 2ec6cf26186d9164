#pragma once

// The level definition text: which of the board's 10 x 10 columns are raised and which pieces the
// player gets. This is the one reader of that text; the game and the level tools both use it.
//
// Form: ten grid lines, then the piece line, e.g. "0000000000\n...\n3,10,2,5\n". Split at line
// feeds; a text with 10 parts or fewer that way is split at spaces instead (a level on one line).
// Grid line r, character c ("1" raised, anything else down) is cell (9 - r),(9 - c), where cell i,j
// is the board column at local x = i, local z = j.
//
// The game applies the grid before it reads the piece line, and a fault part-way leaves what was
// done in place, so the steps are offered one by one as well as together in parseLevel().

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_result.h"
#include "levelmodel/board_size.h"

namespace vt {

// raised[i][j] is cell i,j.
using RaisedGrid = std::array<std::array<bool, kBoardSize>, kBoardSize>;

// The parts of the text: grid lines 0..9, the piece line 10, anything after ignored. Empty parts
// count, so "a\n\nb" has three parts.
std::vector<std::string> splitParts(std::string_view text);

struct GridRead {
    RaisedGrid raised{};  // every cell marked before the fault, all of them when complete()
    std::string error;    // empty when all ten grid lines were read
    bool complete() const { return error.empty(); }
};

// Reads the grid in the order the board applies it: cell i,j for i = 0..9, j = 0..9, that is grid
// line 9 first, each line from its character 9 down. A missing or short line stops the reading
// there, before any cell of that line.
GridRead readGrid(const std::vector<std::string>& parts);

// The piece entries of part 10, split at every comma, texts exactly as written ("" and "10\r"
// included); nullopt when the text has no piece line.
std::optional<std::vector<std::string>> pieceEntries(const std::vector<std::string>& parts);

// The template index an entry names: a decimal integer with an optional sign and white space
// before and after ("02" -> 2, " 10\r" -> 10); nullopt for anything else, "" included, and for
// values beyond int.
std::optional<int> parseEntry(std::string_view entry);

struct LevelDefinition {
    RaisedGrid raised{};
    std::vector<std::string> entries;  // as written; see parseEntry()
};

// The whole text at once: the grid and the piece entries, or a message naming the fault. The
// entries are not checked here; whether they name pieces is the piece set's business.
TextResult<LevelDefinition> parseLevel(std::string_view text);

// The line-feed form: ten grid lines of '0'/'1', the entries joined by commas, a final line feed.
std::string formatLevel(const LevelDefinition& level);

}  // namespace vt
