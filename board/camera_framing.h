#pragma once
// Keeps the board, every spawn slot, the screen's header and its bottom controls apart and in view
// on any screen shape. On a portrait screen at the size table's orthographic size
// (CameraSizeManager): the scene lays out the board and the slots so that they fit in it at every
// portrait shape of the table. Only where the table's size would cut something off or slide it
// under the header or the bottom controls (a window far narrower than a phone) does the camera
// grow to the smallest size that fits. On a landscape screen, where the height is what is short,
// the content takes all the room there is: the camera has the smallest size at which it fits.
//
// The camera then moves along its up axis to place the content between the header and the
// bottom controls: in the middle of that room, but on a portrait screen never lower than the
// 540 x 960 reference places it, scaled like the widgets, so that the board does not slide down
// under the start screen's title, which is laid out from the top. The bands are reference pixels
// of the widgets' canvas for the screen's shape (engine/widgets.h).
// Framed again when the screen changes size (a window resized, turned, made full screen).
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object_ref.h"

namespace vt {

class Camera;

class CameraFraming final : public BehaviourBase<CameraFraming> {
public:
    Ref<Camera> cam;
    std::vector<Vec3> content;    // world points that must stay in view (corners of what is shown)
    float header = 100.0f;        // reference pixels at the top kept for the header
    float footer = 190.0f;        // reference pixels at the bottom kept for the play controls, the hint line and notices
    // The same on a landscape screen, whose bottom row holds the play controls beside the
    // how-to-play line and the notices, with the hint line above them.
    float landscapeFooter = 140.0f;
    float margin = 6.0f;          // reference pixels kept free at the sides
    bool followReference = true;  // portrait: no lower than at the reference screen; else centred
    // Landscape: reference pixels at the right kept for the start screen's column and the
    // level-end panel wherever the content is narrow enough to leave them free (it is then
    // centred in the room left of them): a scene laid out upright, its pieces under the board, on
    // a screen turned on its side, or a phone on its side whose height is what limits the board.
    float landscapeSideRoom = 0.0f;

    void awake() override;
    void update() override;

private:
    void fit(Vec2 screen);
    // The orthographic size for this screen: the table's, or larger where the content needs it.
    float sizeFor(Vec2 screen) const;
    float centredTop(Vec2 screen, float size) const;
    float footerFor(Vec2 screen) const;
    Vec2 fittedFor_{-1.0f};
    Vec3 aimedFrom_{0.0f};  // the camera's position as the scene placed it
};

// The smallest orthographic size at which every point fits on the screen between a top band of
// top pixels and a bottom band of bottom pixels, and inside side pixels at the sides, for the
// camera as it is turned and placed across now, when it may move along its up axis.
float orthographicSizeToFit(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float top, float bottom,
                            float side);

}  // namespace vt
