/*
 * Each late update joins the object's box corners into one world box, projects that through the
 * main camera and measures how far outside the view it lies. Any contact with the view sets seen_,
 * after which the first frame wholly outside destroys the object without waiting for killMargin.
 */
#include "engine/destroy_off_view.h"

#include <algorithm>
#include <limits>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/shape.h"

namespace vt {

namespace {

// Only widens lo and hi, so the caller starts them at plus and minus infinity; an inactive object
// ends the walk for its whole subtree.
void addBoxes(const SceneObject& obj, Vec3& lo, Vec3& hi, bool& any) {
    if (obj.destroyed() || !obj.activeInHierarchy()) return;
    for (BoxShape* box : obj.getAll<BoxShape>()) {
        if (!box->enabled()) continue;
        Mat4 m = obj.localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of corner picks a side on one axis: 5 is +x, -y, +z.
            Vec3 local = box->centre + box->size * 0.5f * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            Vec3 w = Vec3(m * Vec4(local, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            any = true;
        }
    }
    for (const SceneObject* c : obj.children()) addBoxes(*c, lo, hi, any);
}

}  // namespace

float distanceOutsideView(const Camera& cam, Vec2 screen, Vec3 boxMin, Vec3 boxMax) {
    // Without a usable screen size everything counts as in view, which also avoids dividing by
    // zero below.
    if (screen.x <= 0 || screen.y <= 0) return 0;
    Vec2 pmin(std::numeric_limits<float>::infinity()), pmax(-std::numeric_limits<float>::infinity());
    float dmin = std::numeric_limits<float>::infinity(), dmax = -dmin;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 w(corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y, corner & 4 ? boxMax.z : boxMin.z);
        Vec3 p = cam.worldToScreen(w, screen);
        pmin = glm::min(pmin, Vec2(p));
        pmax = glm::max(pmax, Vec2(p));
        dmin = std::min(dmin, p.z);
        dmax = std::max(dmax, p.z);
    }
    // With orthographicSize 5 and a height of 1000 pixels this is 0.01, so 200 pixels outside make
    // 2 units.
    float unitsPerPixel = 2.0f * cam.orthographicSize / screen.y;
    float dx = std::max({0.0f, pmin.x - screen.x, -pmax.x});
    float dy = std::max({0.0f, pmin.y - screen.y, -pmax.y});
    float outside = std::max(dx, dy) * unitsPerPixel;
    // In front of the near plane or beyond the far one is out of view too.
    float dz = std::max({0.0f, cam.nearPlane - dmax, dmin - cam.farPlane});
    return std::max(outside, dz);
}

void DestroyWhenOffView::lateUpdate() {
    const Camera* cam = scene().mainCamera();
    if (!cam) return;
    Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    bool any = false;
    addBoxes(object(), lo, hi, any);
    if (!any) lo = hi = object().worldPosition();
    float outside = distanceOutsideView(*cam, scene().screenSize(), lo, hi);
    if (outside <= 0) {
        seen_ = true;
        return;
    }
    if (seen_ || outside > killMargin) scene().destroy(object());
}

}  // namespace vt
