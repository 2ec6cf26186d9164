#pragma once
// An orthographic camera looking along its object's forward axis (-z of its world rotation),
// with +y of its rotation up on the screen. Screen pixels have y downwards from the top.
#include "engine/component.h"
#include "engine/math.h"

namespace vt {

// The rotation of an object that looks along `direction` (its -z) with world y up as far as that
// can be; see Camera::aimAt for straight up and down.
Quat lookRotation(Vec3 direction, Vec3 currentForward = Vec3(0, 0, -1), Vec3 currentUp = Vec3(0, 1, 0));

class Camera final : public Cloneable<Camera> {
public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color background{0.1f, 0.1f, 0.15f, 1.0f};
    float nearPlane = -100.0f;  // orthographic: things behind the camera's plane may be seen too
    float farPlane = 200.0f;
    bool main = false;  // the camera the pointer and the drawing use
    // World heights between which the drawing darkens what lies lower (off when not ordered).
    float shadeFloor = 0.0f;
    float shadeCeiling = 0.0f;

    Vec3 position() const;
    Vec3 forward() const;
    Vec3 up() const;
    // Turns the camera's object so that it looks at a world point with world y up; looking straight
    // up or down, the top of the picture is where the camera looked before.
    void aimAt(Vec3 target);

    Mat4 view() const;
    Mat4 projection(Vec2 screen) const;

    // Screen pixels of a world point, and its depth along the viewing direction.
    Vec3 worldToScreen(Vec3 world, Vec2 screen) const;
    // The world point at pixel (x, y) and depth z (as returned by worldToScreen).
    Vec3 screenToWorld(Vec3 pixelAndDepth, Vec2 screen) const;
    // The ray through a pixel: origin on the camera plane, direction forward().
    void screenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const;
};

}  // namespace vt
