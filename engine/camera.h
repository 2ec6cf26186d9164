#pragma once
// An orthographic camera looking along its object's forward axis (-z of its rotation).
#include "engine/component.h"
#include "engine/math.h"

namespace vt {

class Camera final : public Cloneable<Camera> {
public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color background{0.1f, 0.1f, 0.15f, 1.0f};
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    bool main = false;  // the camera the pointer and the drawing use
};

}  // namespace vt
