#pragma once
// What the board tells its scene about a piece (engine/events.h): the placement check decided that a
// piece now lies in place, or that a piece that lay in place no longer does (rejected, sent home by
// UNDO or RESTART), each exactly when the count of pieces still to place changes; and that a drop
// was refused (the piece overlapped a raised column or another piece and went back to its slot),
// whether or not it lay in place before.
#include "engine/scene_object.h"

namespace vt {

struct PiecePlaced {
    ObjectId piece;
};

struct PieceSentBack {
    ObjectId piece;
};

struct PieceRefused {
    ObjectId piece;
};

}  // namespace vt
