// Removal of objects that leave the camera's view, and the kill line for those never seen.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/destroy_off_view.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "platform/platform.h"

namespace vt {
namespace {

struct OffViewTest : ::testing::Test {
    Scene scene{Platform{}};
    Camera* cam = nullptr;
    void SetUp() override {
        SceneObject& c = scene.create("camera");
        c.setLocalPosition({0, 0, 10});  // looks along -z; sees x in [-2.8125, 2.8125], y in [-5, 5]
        cam = &c.add<Camera>();
        cam->main = true;
        scene.setScreenSize({540, 960});
    }
    SceneObject& mover(Vec3 at, float width = 1.0f) {
        SceneObject& o = scene.create("mover");
        o.setLocalPosition(at);
        o.add<BoxShape>().size = Vec3(width, 1, 1);
        o.add<DestroyWhenOffView>().killMargin = 5.0f;
        return o;
    }
};

TEST_F(OffViewTest, DistanceOutsideTheViewIsZeroWhileAnyPartShows) {
    struct Case {
        Vec3 lo, hi;
        float want;
    } cases[] = {
        {{-1, -1, 0}, {1, 1, 0}, 0},             // in the middle
        {{2.5f, 0, 0}, {3.5f, 1, 0}, 0},         // straddling the right edge
        {{4.8125f, 0, 0}, {5, 1, 0}, 2.0f},      // 2 units right of it
        {{0, -9, 0}, {0, -8, 0}, 3.0f},          // below
        {{-10, 6, 0}, {-9, 7, 0}, 6.1875f},      // left and above: the larger gap
    };
    for (auto& c : cases) EXPECT_NEAR(distanceOutsideView(*cam, {540, 960}, c.lo, c.hi), c.want, 1e-4f);
}

TEST_F(OffViewTest, AnObjectIsRemovedInTheFrameItLeavesTheViewAndOneNeverSeenPastTheKillLine) {
    SceneObject& seen = mover({2, 0, 0});
    SceneObject& far = mover({9, 0, 0});    // never in view, 5.7 units out: past the kill line
    SceneObject& near = mover({6, 0, 0});   // never in view, within the kill line: waits
    ObjectId seenId = seen.id(), farId = far.id(), nearId = near.id();
    scene.frame(1.0 / 60);
    EXPECT_FALSE(scene.findById(farId));
    ASSERT_TRUE(scene.findById(nearId));
    ASSERT_TRUE(scene.findById(seenId));
    // Moving right a unit a frame: still partly in view at x = 3, gone at x = 4 (its left edge at 3.5).
    seen.setLocalPosition({3, 0, 0});
    scene.frame(1.0 / 60);
    ASSERT_TRUE(scene.findById(seenId));
    seen.setLocalPosition({4, 0, 0});
    scene.frame(1.0 / 60);
    EXPECT_FALSE(scene.findById(seenId));
    // The one that waited comes into view, then leaves on the other side.
    near.setLocalPosition({0, 0, 0});
    scene.frame(1.0 / 60);
    near.setLocalPosition({-4, 0, 0});
    scene.frame(1.0 / 60);
    EXPECT_FALSE(scene.findById(nearId));
}

}  // namespace
}  // namespace vt
