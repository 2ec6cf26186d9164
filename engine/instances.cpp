/*
 * Tests a holder through its scene, so forget() must drop a scene's entries before that Scene is
 * destroyed.
 */
#include "engine/instances.h"

#include <iterator>

#include "engine/scene.h"

namespace vt {

bool InstanceRegistry::holderLives(const Entry& e) { return e.scene && objectLives(*e.scene, e.id); }

void InstanceRegistry::forget(const Scene& scene) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.scene == &scene ? entries_.erase(it) : std::next(it);
}

}  // namespace vt
