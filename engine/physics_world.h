#pragma once
// Physics: box volumes, bodies, fixed steps with overlap reports.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace vt {

class Scene;
class SceneObject;
class BoxVolume;

// One overlapping pair as seen from one side.
struct Overlap {
    BoxVolume* volume = nullptr;  // the volume of the receiving object (or of its body)
    BoxVolume* other = nullptr;   // the volume it overlaps
};

// An axis-aligned box in its object's space, scaled with it.
class BoxVolume final : public Cloneable<BoxVolume> {
public:
    Vec3 centre{0.0f};
    Vec3 size{1.0f};
};

// A physics body on an object; the volumes of the object and of its children belong to it.
class Body final : public Cloneable<Body> {
public:
    bool kinematic = true;
    Vec3 velocity{0.0f};
    bool useGravity = false;
    // Stops all motion.
    void sleep() { velocity = Vec3(0.0f); }
};

class PhysicsWorld {
public:
    static constexpr double kStep = 1.0 / 50.0;  // fixed physics rate: 50 steps a second

    // Runs the fixed steps that fall into this frame, each with its overlap reports.
    void advance(Scene& scene, double frameTime);
    // The object of the nearest volume under a screen pixel, through the main camera; null if none.
    SceneObject* pick(Scene& scene, Vec2 pixel) const;

private:
    double accumulator_ = 0;
};

}  // namespace vt
