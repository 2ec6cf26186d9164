#include "board/camera_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/camera_size_manager.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

namespace {

// How far the points reach along the camera's up axis, from the camera: lowest and highest.
Vec2 upwardSpan(const Camera& cam, const std::vector<Vec3>& points) {
    Vec2 span(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    for (Vec3 p : points) {
        float u = glm::dot(p - cam.position(), cam.up());
        span = {std::min(span.x, u), std::max(span.y, u)};
    }
    return span;
}

}  // namespace

float orthographicSizeToFit(const Camera& cam, const std::vector<Vec3>& points, Vec2 screen, float top, float bottom,
                            float side) {
    if (screen.x <= 0 || screen.y <= 0 || points.empty()) return 0.0f;
    const Vec3 right = glm::cross(cam.forward(), cam.up()), c = cam.position();
    const float aspect = screen.x / screen.y;
    // With size s, the screen shows 2 s world units from top to bottom and 2 s * aspect across;
    // a point r world units right of the axis is at pixel x = (1 + r / (s * aspect)) * W / 2.
    const float room = 1.0f - (top + bottom) / screen.y;
    const float sideRoom = (1.0f - 2.0f * side / screen.x) * aspect;
    if (room <= 0 || sideRoom <= 0) return 0.0f;
    const Vec2 span = upwardSpan(cam, points);
    float s = (span.y - span.x) / (2.0f * room);
    for (Vec3 p : points) s = std::max(s, std::abs(glm::dot(p - c, right)) / sideRoom);
    return s;
}

void CameraFraming::awake() {
    if (cam) aimedFrom_ = cam->object().worldPosition();
    fit(scene().screenSize());
}

void CameraFraming::update() {
    if (scene().screenSize() != fittedFor_) fit(scene().screenSize());
}

float CameraFraming::sizeFor(Vec2 screen) const {
    const float table = orthographicSizeFor(screen.x / screen.y);
    if (!cam) return table;
    const float scale = widgetScale(screen);
    if (isLandscape(screen)) {
        // All the room there is, with the margin kept from the bands as well as from the sides.
        const float roomy = orthographicSizeToFit(*cam, content, screen, (header + margin) * scale,
                                                  (footerFor(screen) + margin) * scale, margin * scale);
        if (roomy > 0) return roomy;
    }
    const float fit = orthographicSizeToFit(*cam, content, screen, header * scale, footerFor(screen) * scale, margin * scale);
    if (fit <= table) return table;
    if (!followReference) return fit;
    // Grown to fit a narrow window, the content is no larger beside the widgets than at the
    // reference, where it keeps clear of the start screen's title under the board.
    const float reference = orthographicSizeFor(kReferenceWidth / kReferenceHeight);
    return std::max(fit, reference * screen.y / (kReferenceHeight * scale));
}

float CameraFraming::footerFor(Vec2 screen) const { return isLandscape(screen) ? landscapeFooter : footer; }

// The pixel row of the content's top when it lies in the middle of the room between the bands.
float CameraFraming::centredTop(Vec2 screen, float size) const {
    const float scale = widgetScale(screen);
    const Vec2 span = upwardSpan(*cam, content);
    const float tall = (span.y - span.x) / (2.0f * size) * screen.y;
    const float top = header * scale, bottom = screen.y - footerFor(screen) * scale;
    return top + std::max(0.0f, (bottom - top - tall) * 0.5f);
}

void CameraFraming::fit(Vec2 screen) {
    fittedFor_ = screen;
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    cam->object().setWorldPosition(aimedFrom_);
    const float size = sizeFor(screen);
    cam->orthographicSize = size;
    if (content.empty()) return;
    float wanted = centredTop(screen, size);
    if (followReference && !isLandscape(screen)) {
        const Vec2 reference(kReferenceWidth, kReferenceHeight);
        wanted = std::min(centredTop(screen, size), centredTop(reference, sizeFor(reference)) * widgetScale(screen));
    }
    // The content's top is at pixel (1 - up / size) * H / 2, up its height over the camera's axis:
    // move the camera up or down so that this is the wanted row.
    const float highest = upwardSpan(*cam, content).y;
    const float shift = highest - size * (1.0f - 2.0f * wanted / screen.y);
    Vec3 across(0.0f);
    if (isLandscape(screen) && landscapeSideRoom > 0) {
        // A point r world units right of the camera's axis is at pixel x = (1 + r / (s * aspect)) * W / 2.
        const Vec3 right = glm::normalize(glm::cross(cam->forward(), cam->up()));
        float lo = std::numeric_limits<float>::infinity(), hi = -lo;
        for (Vec3 p : content) {
            const float r = glm::dot(p - aimedFrom_, right);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        const float perPixel = 2.0f * size / screen.y;  // world units per pixel, across as up and down
        const float scale = widgetScale(screen);
        const float room = screen.x - landscapeSideRoom * scale;
        if ((hi - lo) / perPixel <= room - 2.0f * margin * scale) {
            const float middle = screen.x * 0.5f + (lo + hi) * 0.5f / perPixel;
            across = right * ((middle - room * 0.5f) * perPixel);
        }
    }
    cam->object().setWorldPosition(aimedFrom_ + cam->up() * shift + across);
}

}  // namespace vt
