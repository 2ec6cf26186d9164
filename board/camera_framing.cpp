#include "board/camera_framing.h"

#include <algorithm>
#include <limits>

#include "board/camera_size_manager.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

float orthographicSizeToFit(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float top, float bottom,
                            float side) {
    if (screen.x <= 0 || screen.y <= 0) return 0.0f;
    const Vec3 right = glm::cross(cam.forward(), cam.up()), up = cam.up(), c = cam.position();
    const float aspect = screen.x / screen.y;
    // With size s, a point at r (world units right of and above the camera's axis) is at pixel
    // x = (1 + r.x / (s * aspect)) * W / 2 and y = (1 - r.y / s) * H / 2; each bound gives a least s.
    const float topRoom = 1.0f - 2.0f * top / screen.y, bottomRoom = 1.0f - 2.0f * bottom / screen.y;
    const float sideRoom = (1.0f - 2.0f * side / screen.x) * aspect;
    if (topRoom <= 0 || bottomRoom <= 0 || sideRoom <= 0) return 0.0f;
    float s = 0.0f;
    for (Vec3 p : points) {
        float rx = glm::dot(p - c, right), ry = glm::dot(p - c, up);
        s = std::max({s, std::abs(rx) / sideRoom, ry / topRoom, -ry / bottomRoom});
    }
    return s;
}

float topPixelOf(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float size) {
    float highest = -std::numeric_limits<float>::infinity();
    for (Vec3 p : points) highest = std::max(highest, glm::dot(p - cam.position(), cam.up()));
    return (1.0f - highest / size) * screen.y * 0.5f;
}

void CameraFraming::awake() {
    if (cam) aimedFrom_ = cam->object().worldPosition();
    fit(scene().screenSize());
}

void CameraFraming::update() {
    if (scene().screenSize() != fittedFor_) fit(scene().screenSize());
}

float CameraFraming::sizeFor(Vec2 screen) const {
    float scale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    float table = orthographicSizeFor(screen.x / screen.y);
    return std::max(table, orthographicSizeToFit(*cam, content, screen, header * scale, footer * scale, margin * scale));
}

void CameraFraming::fit(Vec2 screen) {
    fittedFor_ = screen;
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    cam->object().setWorldPosition(aimedFrom_);
    const float size = sizeFor(screen);
    cam->orthographicSize = size;
    if (content.empty()) return;
    const Vec2 reference(kReferenceWidth, kReferenceHeight);
    const float scale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    const float wanted = topPixelOf(*cam, content, reference, sizeFor(reference)) * scale;
    const float now = topPixelOf(*cam, content, screen, size);
    // Only up, into the room the width left: the rest stays in view and below the header.
    if (now > wanted) cam->object().setWorldPosition(aimedFrom_ - cam->up() * ((now - wanted) * 2.0f * size / screen.y));
}

}  // namespace vt
