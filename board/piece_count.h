#pragma once
// Where snapToGrid finds the count of pieces still to place.
//
// The game controller owns the count (its piecestogo); when it registers its instance it hands
// the count's address here, and clears it again when it goes away. Null means no controller is
// registered: accepted pieces then still mark themselves placed, but no count changes.
#include <cstdint>

namespace vt {

void setPieceCounter(int32_t* piecestogo);
int32_t* pieceCounter();

}  // namespace vt
