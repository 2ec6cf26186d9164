#pragma once
// Destroys its object once it has left the main camera's view, and also an object that was never
// in view once it lies farther than killMargin world units outside it (the kill line), so nothing
// that misses the picture lives for ever. Headless runs judge the view the same way, from the
// camera and the scene's screen size.
//
// The object's extent is the union of the boxes (BoxShape) on it and below it; an object without
// any counts as a point at its world position. The check runs in the after-update step, after the
// frame's moves.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace vt {

class Camera;

// How far outside a camera's view a world box lies, in world units on the picture plane; 0 when any
// part of it is in view.
float distanceOutsideView(const Camera& cam, Vec2 screen, Vec3 boxMin, Vec3 boxMax);

class DestroyWhenOffView final : public BehaviourBase<DestroyWhenOffView> {
public:
    float killMargin = 12.0f;  // world units beyond the view's edge

    bool seen() const { return seen_; }
    void lateUpdate() override;

private:
    bool seen_ = false;
};

}  // namespace vt
