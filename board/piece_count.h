#pragma once
// Where snapToGrid finds the count of pieces still to place.
//
// The game controller owns the count (its piecestogo) and registers it, naming itself as the
// owner, when it registers its instance; it takes it back when it goes away. A piece reaches the
// count only while that owner lives in the piece's own scene, so a destroyed controller, or one
// of another scene, is never written through. No count: accepted pieces still mark themselves
// placed, but no count changes.
#include <cstdint>

namespace vt {

class Behaviour;
class Scene;

void registerPieceCount(const Behaviour& owner, int32_t& count);
void unregisterPieceCount(const Behaviour& owner, const int32_t& count);  // only if it is the one registered
int32_t* pieceCountIn(const Scene& scene);

}  // namespace vt
