#pragma once
// The player's drags that put a level's pieces on given cells, worked out on the real puzzle
// board with the game's own camera maths. The level tool turns them into input scripts.
#include <ostream>
#include <string>
#include <vector>

#include "engine/math.h"
#include "levelmodel/piece_set.h"

namespace vt {

struct PiecePlacement {
    std::string entry;      // the level's piece entry as written: it chooses the spawn slot
    int templateIndex = 0;  // the template it names
    int i = 0, j = 0;       // the cell its root goes to
};

struct Drag {
    Vec2 press;    // on a block of the piece at its spawn slot, whole pixels
    Vec2 release;  // where the pointer rests and lifts, whole pixels
};

struct DragPlan {
    std::vector<Drag> drags;  // one per placement, in order
    std::string error;        // empty when every piece has its drag
};

// Press on the first block of the piece that the pointer's ray reaches where the piece spawns;
// release at the pixel whose un-projection at the root's depth, plus the piece's touchOffset, is
// the root's cell. Pieces already dragged are taken to lie on their cells.
DragPlan planDrags(const PieceSet& pieces, const std::vector<PiecePlacement>& placements, Vec2 screen);

// Solves a level text and plans the drags of its solution; the error names what failed.
DragPlan planLevelSolution(const PieceSet& pieces, const std::string& levelText, Vec2 screen);

// Writes the drags as headless script lines, the first press at firstFrame. Each drag moves in a
// few steps and rests so that the piece closes in on the pointer before the release; the next
// press comes well after the check window of the last drop. Returns the frame of the last release.
long long writeDragScript(const std::vector<Drag>& drags, long long firstFrame, std::ostream& out);

// Frames from a level's start to the first moment its pieces can be dragged: they appear from
// 2 s after the start, one every 0.1 s.
long long framesUntilDraggable(size_t pieceCount);

}  // namespace vt
