#pragma once
// Keeps the board, every spawn slot, the screen's header and its bottom controls apart and in view
// on any screen shape: the camera's orthographic size is the size table's (CameraSizeManager) or,
// where that would cut something off or slide it under the header or the bottom controls, the
// smallest size that fits. Refitted when
// the screen changes size (a window resized, turned, made full screen).
// On a screen narrower than the reference the width sets the size and leaves room above and below;
// centred in it, the board would slide down under the start screen's title, which is laid out
// from the top. The camera is moved along its up axis instead, so that the content's top keeps
// its distance from the screen's top at the reference, scaled like the widgets.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object_ref.h"

namespace vt {

class Camera;

class CameraFraming final : public BehaviourBase<CameraFraming> {
public:
    Ref<Camera> cam;
    std::vector<Vec3> content;  // world points that must stay in view (corners of what is shown)
    float header = 80.0f;       // reference pixels at the top kept for the header
    float footer = 120.0f;      // reference pixels at the bottom kept for the play controls and the hint line
    float margin = 6.0f;        // reference pixels kept free at the sides

    void awake() override;
    void update() override;

private:
    void fit(Vec2 screen);
    float sizeFor(Vec2 screen) const;
    Vec2 fittedFor_{-1.0f};
    Vec3 aimedFrom_{0.0f};  // the camera's position as the scene placed it
};

// The smallest orthographic size at which every point lies inside the screen, between a top band
// of top pixels and a bottom band of bottom pixels and inside side pixels at the sides, for the
// camera as it is aimed now.
float orthographicSizeToFit(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float top, float bottom,
                            float side);

// The pixel row of the highest of points on the screen, at orthographic size size.
float topPixelOf(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float size);

}  // namespace vt
