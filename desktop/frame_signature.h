#pragma once
// A cheap fingerprint of what a frame would show: screen size, camera, the scene's stamps of
// transform and liveness changes (any object moved, shown, hidden, enabled...), every live box's
// shape and colour, every shown widget's place, state and text. When it equals the
// fingerprint of the last drawn frame, the window already shows that picture and the GL work
// and the buffer swap can be skipped: a still screen then costs almost no CPU.
#include <cstdint>

#include "engine/math.h"

namespace vt {

class Scene;

uint64_t frameSignature(const Scene& scene, Vec2 screen);

}  // namespace vt
