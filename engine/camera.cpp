#include "engine/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"

namespace vt {

namespace {
float aspectOf(Vec2 screen) { return screen.y > 0 ? screen.x / screen.y : 1.0f; }
}  // namespace

Vec3 Camera::position() const { return object().worldPosition(); }
Vec3 Camera::forward() const { return object().worldRotation() * Vec3(0, 0, -1); }
Vec3 Camera::up() const { return object().worldRotation() * Vec3(0, 1, 0); }

Quat lookRotation(Vec3 direction, Vec3 currentForward, Vec3 currentUp) {
    Vec3 f = glm::normalize(direction);
    // World up cannot be the up of a camera that looks straight up or down: the camera's current
    // forward takes its place (the limit of tilting it there), else its current up, else -z.
    Vec3 candidates[] = {Vec3(0, 1, 0), currentForward, currentUp, Vec3(0, 0, -1), Vec3(1, 0, 0)};
    Vec3 right(0.0f);
    for (Vec3 up : candidates) {
        right = glm::cross(f, up);
        if (glm::length(right) > 1e-3f) break;
    }
    right = glm::normalize(right);
    Vec3 up = glm::cross(right, f);
    // Columns: the camera's x (right), y (up) and z (backwards, as it looks along -z).
    glm::mat3 m(right, up, -f);
    return glm::normalize(glm::quat_cast(m));
}

void Camera::aimAt(Vec3 target) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    object().setWorldRotation(lookRotation(dir, forward(), up()));
}

Mat4 Camera::view() const {
    Mat4 world = glm::translate(Mat4(1.0f), position()) * glm::mat4_cast(object().worldRotation());
    return glm::inverse(world);
}

Mat4 Camera::projection(Vec2 screen) const {
    float h = orthographicSize;
    float w = h * aspectOf(screen);
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 screen) const {
    Vec3 rel = world - position();
    float h = orthographicSize;
    float w = h * aspectOf(screen);
    Vec3 right = glm::cross(forward(), up());
    float x = glm::dot(rel, right) / w;  // -1..1 across the screen
    float y = glm::dot(rel, up()) / h;
    float depth = glm::dot(rel, forward());
    return {(x + 1.0f) * 0.5f * screen.x, (1.0f - y) * 0.5f * screen.y, depth};
}

Vec3 Camera::screenToWorld(Vec3 p, Vec2 screen) const {
    float h = orthographicSize;
    float w = h * aspectOf(screen);
    float x = (p.x / screen.x) * 2.0f - 1.0f;
    float y = 1.0f - (p.y / screen.y) * 2.0f;
    Vec3 right = glm::cross(forward(), up());
    return position() + right * (x * w) + up() * (y * h) + forward() * p.z;
}

void Camera::screenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const {
    origin = screenToWorld(Vec3(pixel, 0.0f), screen);
    direction = forward();
}

}  // namespace vt
