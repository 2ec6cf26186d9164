// Aiming the camera: every direction, straight up and down included.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/scene.h"
#include "platform/platform.h"

namespace vt {
namespace {

TEST(CameraAim, LooksAtTheTargetWithAnUprightUnitFrameFromEveryDirection) {
    Scene scene(Platform{});
    SceneObject& o = scene.create("camera");
    Camera& cam = o.add<Camera>();
    const Vec3 target{1, 2, 3};
    const Vec3 offsets[] = {{0, 10, 0},  {0, -10, 0}, {0, 10, 0.001f}, {5, 5, 5},   {-3, 1, 0},
                            {0, 0, -8},  {0, 0, 8},   {2, -7, 1},      {0.0f, 10, -0.0001f}};
    for (Vec3 off : offsets) {
        o.setWorldRotation(identityRotation());
        o.setWorldPosition(target + off);
        cam.aimAt(target);
        Vec3 f = cam.forward(), up = cam.up();
        Vec3 want = glm::normalize(-off);
        EXPECT_NEAR(glm::dot(f, want), 1.0f, 1e-5f) << off.x << "," << off.y << "," << off.z;
        EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(up, f), 0.0f, 1e-5f);
        EXPECT_GE(up.y, -1e-4f);  // never upside down
        Vec3 right = glm::cross(f, up);
        EXPECT_NEAR(right.y, 0.0f, 1e-3f);  // the horizon stays level
        // The target is in the middle of the picture.
        Vec3 px = cam.worldToScreen(target, {540, 960});
        EXPECT_NEAR(px.x, 270.0f, 1e-2f);
        EXPECT_NEAR(px.y, 480.0f, 1e-2f);
    }
}

TEST(CameraAim, StraightDownKeepsWhereTheCameraLookedBeforeAtTheTopOfThePicture) {
    Scene scene(Platform{});
    SceneObject& o = scene.create("camera");
    Camera& cam = o.add<Camera>();
    o.setWorldPosition({0, 10, 0});
    cam.aimAt({0, 0, 0});  // an unturned camera looked along -z
    EXPECT_NEAR(glm::distance(cam.forward(), Vec3(0, -1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(cam.up(), Vec3(0, 0, -1)), 0.0f, 1e-5f);
    // A point further along -z is higher up the picture, one along +x to the right.
    Vec3 ahead = cam.worldToScreen({0, 0, -2}, {540, 960});
    Vec3 right = cam.worldToScreen({2, 0, 0}, {540, 960});
    EXPECT_LT(ahead.y, 480.0f);
    EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
    EXPECT_GT(right.x, 270.0f);
}

}  // namespace
}  // namespace vt
