#include "board/piece_count.h"

#include "engine/scene.h"

namespace vt {

namespace {
struct PieceCountSlot {};  // the scene's registration of the count
}  // namespace

void registerPieceCount(const Behaviour& owner, int32_t& count) {
    owner.scene().instances().set<int32_t, PieceCountSlot>(count, owner.object());
}

void unregisterPieceCount(const Behaviour& owner, const int32_t& count) {
    owner.scene().instances().release<int32_t, PieceCountSlot>(count);
}

int32_t* pieceCountIn(const Scene& scene) { return scene.instances().get<int32_t, PieceCountSlot>(); }

}  // namespace vt
