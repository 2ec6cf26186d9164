#pragma once

// The piece templates of the puzzle and the spawn slots they are set out at.
//
// A template is a flat set of blocks, one block high, given as whole-cell (x, z) offsets from the
// piece root; the root cell (0, 0) is always one of them. Pieces never rotate, so a template's
// offsets are also where its blocks land on the board: a piece whose root sits on cell i,j covers
// the cells (i + x, j + z).

#include <string>
#include <string_view>
#include <vector>

#include "common/text_result.h"

namespace vt {

// How many ordinary spawn slots the puzzle scene lays out beside the board, each holding any
// template that fits a 3 x 3 box. A level may name at most this many ordinary entries.
inline constexpr int kOrdinarySlots = 8;

// The two long pieces have spawn slots of their own, chosen by the exact text of the entry.
inline constexpr std::string_view kLongSxEntry = "2";   // bar of 4 along x, at longsizedplacesx
inline constexpr std::string_view kLongDxEntry = "10";  // bar of 5 along z, at longsizedplacedx

enum class SpawnSlotKind { Ordinary, LongSx, LongDx };

// The comparison is on the exact text: "02" or "10\r" are ordinary entries (they still name
// template 2 or 10, but take the next ordinary slot).
SpawnSlotKind spawnSlotOf(std::string_view entry);

struct BlockOffset {
    int x = 0;
    int z = 0;
    friend bool operator==(const BlockOffset&, const BlockOffset&) = default;
};

struct PieceTemplate {
    std::vector<BlockOffset> blocks;  // in the order the piece set lists them; never empty
};

class PieceSet {
public:
    // Reads the piece set text (format in data/pieces.txt). Rejects with a message naming the line:
    // a line that is not "index: x,z x,z ...", a repeated index or block, a piece without its root
    // block, a piece whose blocks are not joined edge to edge, or indices that leave a gap.
    static TextResult<PieceSet> parse(std::string_view text);

    int size() const { return static_cast<int>(templates_.size()); }
    bool contains(int index) const { return index >= 0 && index < size(); }
    // Throws std::out_of_range for an index the set does not hold.
    const PieceTemplate& at(int index) const { return templates_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<PieceTemplate> templates_;  // by template index
};

}  // namespace vt
