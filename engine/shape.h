#pragma once
// What the renderer draws for an object: a lit, flat-shaded box in the object's space.
#include "engine/component.h"
#include "engine/math.h"

namespace vt {

class BoxShape final : public Cloneable<BoxShape> {
public:
    Vec3 centre{0.0f};
    Vec3 size{1.0f};
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
};

}  // namespace vt
