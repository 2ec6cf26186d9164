#include "board/piece_count.h"

#include "engine/scene.h"

namespace vt {

namespace {
struct Registration {
    const Scene* scene = nullptr;
    ObjectId owner = 0;
    int32_t* count = nullptr;
};
Registration registered;
}  // namespace

void registerPieceCount(const Behaviour& owner, int32_t& count) {
    registered = {&owner.scene(), owner.object().id(), &count};
}

void unregisterPieceCount(const Behaviour& owner) {
    if (registered.scene == &owner.scene() && registered.owner == owner.object().id()) registered = {};
}

int32_t* pieceCountIn(const Scene& scene) {
    if (registered.scene != &scene || !scene.lives(registered.owner)) return nullptr;
    return registered.count;
}

}  // namespace vt
