#pragma once
// Dragging a piece: the root follows the pointer in the horizontal plane at its own height.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace vt {

class Camera;

// On the piece root. Drag: the root goes to the point where the pointer's ray meets the
// horizontal plane at the root's height, plus touchOffset (x to world x, y to world z), keeping
// its world y; there is no grab offset, so the first drag frame makes it jump there. Release: the
// named message "dragEnd" to the root.
class dragObj final : public BehaviourBase<dragObj> {
public:
    Vec2 touchOffset{0.7f, 0.7f};

    void onPointerDrag() override;
    void onPointerRelease() override;
};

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
