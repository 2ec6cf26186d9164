// The backdrop shuffle and the platform exclusion.
#include <gtest/gtest.h>

#include "board/backdrop.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "platform/testing/test_platform.h"
#include "platform/platform.h"

namespace vt {
namespace {

TEST(Backdrop, ShuffleChoosesAmongTheColoursAndLeavesTheBackgroundWithoutAny) {
    TestPlatform tp;
    Scene scene(tp.platform(), 3);
    SceneObject& camObj = scene.create("camera");
    Camera& cam = camObj.add<Camera>();
    auto& bg = camObj.add<changebackgound>();
    scene.load();
    Color before = cam.background;
    bg.shuffle();
    EXPECT_EQ(cam.background, before);

    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    bg.colors = {red};
    bg.shuffle();
    EXPECT_EQ(cam.background, red);
    bg.colors = {red, green};
    bool sawRed = false, sawGreen = false;
    for (int k = 0; k < 64; ++k) {
        bg.shuffle();
        sawRed |= cam.background == red;
        sawGreen |= cam.background == green;
    }
    EXPECT_TRUE(sawRed && sawGreen);
}

TEST(Backdrop, AnExcludedObjectIsGoneOnlyOnItsPlatform) {
    for (RuntimePlatform p : {RuntimePlatform::android, RuntimePlatform::standalone, RuntimePlatform::other}) {
        TestPlatform tp;
        tp.platform().runtime = p;
        Scene scene(tp.platform());
        SceneObject& obj = scene.create("adsBanner");
        scene.create("child", &obj);
        obj.add<targetExclude>().excludeAndroid = true;
        scene.load();
        bool gone = scene.find("adsBanner") == nullptr && scene.find("child") == nullptr;
        EXPECT_EQ(gone, p == RuntimePlatform::android);
    }
}

}  // namespace
}  // namespace vt
