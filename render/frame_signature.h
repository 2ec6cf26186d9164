#pragma once
// A cheap fingerprint of what a frame would show: screen size, camera, the scene's stamps of
// transform and liveness changes (any object moved, shown, hidden, enabled...) and the stamp of
// drawn fields (engine/drawn.h: any box's shape or colour, any widget's place, state or text, any
// draw hint changed). It looks at no object. When it equals the
// fingerprint of the last drawn frame, the window already shows that picture and the GL work
// and the buffer swap can be skipped: a still screen then costs almost no CPU.
#include <cstdint>

#include "engine/math.h"

namespace vt {

class Scene;

uint64_t frameSignature(const Scene& scene, Vec2 screen);

}  // namespace vt
