#pragma once
// Dragging a piece: the root follows the pointer in the horizontal plane at its own height.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace vt {

class Camera;

// On the piece root. Drag: the root goes to the point where the pointer's ray meets the
// horizontal plane at the root's height, plus an offset (x to world x, y to world z), keeping its
// world y. The offset is touchOffset, so the first drag frame makes the piece jump there, unless
// keepGrab is set: then it is where the root lay from the press's point, and the piece does not
// move at the press at all (the block under the pointer stays under it). Release: the named
// message "dragEnd" to the root.
//
// A piece waiting at its spawn slot may be drawn smaller (its root scaled, the blocks closer to
// it): the first drag step makes it full size, and a kept grab offset grows with it, so that the
// point of the piece that was pressed stays under the pointer while the piece grows around it.
class dragObj final : public BehaviourBase<dragObj> {
public:
    Vec2 touchOffset{0.7f, 0.7f};
    bool keepGrab = false;

    void onPointerDrag() override;
    void onPointerRelease() override;

private:
    bool grabbed_ = false;  // grab_ holds for the press under way
    Vec2 grab_{0.0f};
};

// The offset from the pointer's point to the full-size root that a drag pressed at pressPixel
// keeps, for a root lying at root at the drag's piece's present scale: what a drag plan needs to
// know where to let go.
Vec2 dragOffsetFrom(const dragObj& drag, const Camera& cam, Vec2 screen, Vec2 pressPixel, Vec3 root);

// Where the pointer's ray through pixel meets the horizontal plane at root's height (for a camera
// looking along the horizon, the un-projection at root's depth).
Vec3 pointerOnPlane(const Camera& cam, Vec2 screen, Vec2 pixel, Vec3 root);

// On each block of a piece: passes drag, release and click to its direct parent when that parent
// carries dragObj, to every live behaviour of the parent; otherwise does nothing.
class dragsub final : public BehaviourBase<dragsub> {
public:
    void onPointerDrag() override;
    void onPointerRelease() override;
    void onPointerClick() override;
};

}  // namespace vt
