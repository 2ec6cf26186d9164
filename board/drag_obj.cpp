#include "board/drag_obj.h"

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
    float depth = cam->worldToScreen(here, s.screenSize()).z;
    Vec2 px = input().pointerPosition();
    Vec3 p = cam->screenToWorld(Vec3(px, depth), s.screenSize());
    root.setWorldPosition({p.x + touchOffset.x, here.y, p.z + touchOffset.y});
}

void dragObj::onPointerRelease() { object().sendMessage("dragEnd"); }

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
