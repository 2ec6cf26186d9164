#include "board/drag_obj.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/pointer_dispatch.h"
#include "engine/scene.h"

namespace vt {

void dragObj::onPointerDrag() {
    Scene& s = scene();
    // Pointer events are not guarded by the frame: report and skip rather than throw.
    Camera* cam = s.mainCamera();
    if (!cam) {
        log().error("drag of " + object().name() + ": no main camera");
        return;
    }
    SceneObject& root = object();
    Vec3 here = root.worldPosition();
    Vec2 offset = touchOffset;
    if (keepGrab) {
        // Taken from where the press went down, even when a move came in the press's own frame.
        if (!grabbed_ || input().pointerPressedThisFrame()) {
            grab_ = dragOffsetFrom(*this, *cam, s.screenSize(), input().pointerPressPosition(), here);
            grabbed_ = true;
        }
        offset = grab_;
    }
    Vec3 p = pointerOnPlane(*cam, s.screenSize(), input().pointerPosition(), here);
    root.setLocalScale(Vec3(1.0f));  // a held piece is full size, as it will lie on the board
    root.setWorldPosition({p.x + offset.x, here.y, p.z + offset.y});
}

Vec2 dragOffsetFrom(const dragObj& drag, const Camera& cam, Vec2 screen, Vec2 pressPixel, Vec3 root) {
    if (!drag.keepGrab) return drag.touchOffset;
    Vec3 p = pointerOnPlane(cam, screen, pressPixel, root);
    // Seen from the root, the pressed point lies at scale times its place on the full-size piece.
    const float scale = drag.object().localScale().x;
    const float grow = scale > 0.0f ? 1.0f / scale : 1.0f;
    return Vec2(root.x - p.x, root.z - p.z) * grow;
}

Vec3 pointerOnPlane(const Camera& cam, Vec2 screen, Vec2 pixel, Vec3 root) {
    Vec3 origin, dir;
    cam.screenRay(pixel, screen, origin, dir);
    // The pointer's ray meets the horizontal plane through the root: one drag step puts the
    // piece exactly under the finger, whatever the camera's tilt. Un-projecting at the root's
    // depth instead lands on the plane across the view through the root, which a tilted camera
    // crosses elsewhere, so the piece would only creep towards the finger frame by frame.
    if (std::fabs(dir.y) > 1e-6f) return origin + dir * ((root.y - origin.y) / dir.y);
    // A camera looking along the horizon sees the plane edge-on: fall back to the root's depth.
    float depth = cam.worldToScreen(root, screen).z;
    return cam.screenToWorld(Vec3(pixel, depth), screen);
}

void dragObj::onPointerRelease() {
    grabbed_ = false;
    object().sendMessage("dragEnd");
}

namespace {

void passToParent(const SceneObject& part, PointerEventKind kind) {
    SceneObject* parent = part.parent();
    if (parent && parent->get<dragObj>()) sendPointerEvent(*parent, kind);
}

}  // namespace

void dragsub::onPointerDrag() { passToParent(object(), PointerEventKind::drag); }
void dragsub::onPointerRelease() { passToParent(object(), PointerEventKind::release); }
void dragsub::onPointerClick() { passToParent(object(), PointerEventKind::click); }

}  // namespace vt
