#include "engine/physics_world.h"

#include "engine/scene.h"

namespace vt {

void PhysicsWorld::advance(Scene& scene, double frameTime) {
    (void)scene;
    accumulator_ += frameTime;
    while (accumulator_ + 1e-9 >= kStep) accumulator_ -= kStep;
}

SceneObject* PhysicsWorld::pick(Scene& scene, Vec2 pixel) const {
    (void)scene;
    (void)pixel;
    return nullptr;
}

}  // namespace vt
