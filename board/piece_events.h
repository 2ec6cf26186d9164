#pragma once
// What the board tells its scene about a piece (engine/events.h): the placement check decided that a
// piece now lies in place, or that a piece that lay in place no longer does (rejected, sent home by
// UNDO or RESTART). Each comes exactly when the count of pieces still to place changes.
#include "engine/scene_object.h"

namespace vt {

struct PiecePlaced {
    ObjectId piece;
};

struct PieceSentBack {
    ObjectId piece;
};

}  // namespace vt
