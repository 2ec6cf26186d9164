#pragma once
// What the renderer draws for an object: a lit, flat-shaded box in the object's space.
#include "engine/component.h"
#include "engine/drawn.h"
#include "engine/math.h"

namespace vt {

class BoxShape final : public Cloneable<BoxShape> {
public:
    Drawn<Vec3> centre = Vec3(0.0f);
    Drawn<Vec3> size = Vec3(1.0f);
    Drawn<Color> color = Color(0.8f, 0.8f, 0.8f, 1.0f);
};

}  // namespace vt
