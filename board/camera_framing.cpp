#include "board/camera_framing.h"

#include <algorithm>

#include "board/camera_size_manager.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

float orthographicSizeToFit(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float top, float side) {
    if (screen.x <= 0 || screen.y <= 0) return 0.0f;
    const Vec3 right = glm::cross(cam.forward(), cam.up()), up = cam.up(), c = cam.position();
    const float aspect = screen.x / screen.y;
    // With size s, a point at r (world units right of and above the camera's axis) is at pixel
    // x = (1 + r.x / (s * aspect)) * W / 2 and y = (1 - r.y / s) * H / 2; each bound gives a least s.
    const float topRoom = 1.0f - 2.0f * top / screen.y, bottomRoom = 1.0f - 2.0f * side / screen.y;
    const float sideRoom = (1.0f - 2.0f * side / screen.x) * aspect;
    if (topRoom <= 0 || bottomRoom <= 0 || sideRoom <= 0) return 0.0f;
    float s = 0.0f;
    for (Vec3 p : points) {
        float rx = glm::dot(p - c, right), ry = glm::dot(p - c, up);
        s = std::max({s, std::abs(rx) / sideRoom, ry / topRoom, -ry / bottomRoom});
    }
    return s;
}

void CameraFraming::awake() { fit(scene().screenSize()); }

void CameraFraming::update() {
    if (scene().screenSize() != fittedFor_) fit(scene().screenSize());
}

void CameraFraming::fit(Vec2 screen) {
    fittedFor_ = screen;
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    float scale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    float table = orthographicSizeFor(screen.x / screen.y);
    cam->orthographicSize = std::max(table, orthographicSizeToFit(*cam, content, screen, header * scale, margin * scale));
}

}  // namespace vt
