// The window's check for an unchanged picture: every change of something drawn is noticed, a
// frame that changes nothing is not, and writing a value a field already holds is no change.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/frame_signature.h"
#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "engine/widgets.h"
#include "platform/platform.h"

namespace vt {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const Vec2 kScreen(540.0f, 960.0f);

struct Drawing {
    Scene scene{Platform{}};
    Camera* cam = nullptr;
    BoxShape* box = nullptr;
    DrawHint* hint = nullptr;
    TextLabel* label = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    SceneObject* boxObj = nullptr;

    Drawing() {
        SceneObject& camObj = scene.create("camera");
        cam = &camObj.add<Camera>();
        cam->main = true;
        boxObj = &scene.create("box");
        box = &boxObj->add<BoxShape>();
        hint = &boxObj->add<DrawHint>();
        hint->marks.push_back(GroundMark{});
        label = &scene.create("label").add<TextLabel>();
        label->text = "LEVEL 1";
        SceneObject& buttonObj = scene.create("button");
        image = &buttonObj.add<Image>();
        button = &buttonObj.add<Button>();
        button->size = Vec2(200.0f, 100.0f);
        scene.setScreenSize(kScreen);
        scene.load();
        scene.frame(kFrame);
    }
    uint64_t signature() const { return frameSignature(scene, kScreen); }
};

TEST(FrameSignature, EveryDrawnChangeIsNoticedAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(Drawing&)> change;
        bool shows;  // whether the picture may differ afterwards
    };
    const std::vector<Case> cases = {
        {"a box's colour", [](Drawing& d) { d.box->color = Color(1.0f, 0.0f, 0.0f, 1.0f); }, true},
        {"a box colour's alpha, in place", [](Drawing& d) { d.box->color.edit().a = 0.5f; }, true},
        {"a box's centre", [](Drawing& d) { d.box->centre = Vec3(0.0f, 1.0f, 0.0f); }, true},
        {"a box's size", [](Drawing& d) { d.box->size = Vec3(2.0f); }, true},
        {"a draw hint's offset", [](Drawing& d) { d.hint->offset += Vec3(0.0f, 0.5f, 0.0f); }, true},
        {"a draw hint drawn on top", [](Drawing& d) { d.hint->onTop = true; }, true},
        {"a ground mark added", [](Drawing& d) { d.hint->marks.push_back(GroundMark{}); }, true},
        {"the ground marks cleared", [](Drawing& d) { d.hint->marks.clear(); }, true},
        {"a ground mark's colour, in place",
         [](Drawing& d) { d.hint->marks.edit()[0].color = Color(1.0f); }, true},
        {"a widget's offset", [](Drawing& d) { d.label->offset = Vec2(10.0f, 0.0f); }, true},
        {"a widget's anchor", [](Drawing& d) { d.image->anchor = Vec2(0.0f, 0.0f); }, true},
        {"a widget's size", [](Drawing& d) { d.image->size *= 2.0f; }, true},
        {"a widget's layer", [](Drawing& d) { d.label->layer = 3; }, true},
        {"a label's text", [](Drawing& d) { d.label->text = "LEVEL 2"; }, true},
        {"a label's text added to", [](Drawing& d) { d.label->text += "!"; }, true},
        {"a label's font size", [](Drawing& d) { d.label->fontSize = 20.0f; }, true},
        {"a label's colour", [](Drawing& d) { d.label->color = Color(0.0f, 0.0f, 0.0f, 1.0f); }, true},
        {"an image's icon", [](Drawing& d) { d.image->icon = "star"; }, true},
        {"an image's colour", [](Drawing& d) { d.image->color = Color(0.5f); }, true},
        {"an image's corners", [](Drawing& d) { d.image->cornerRadius = 0.0f; }, true},
        {"a button no longer interactable", [](Drawing& d) { d.button->interactable = false; }, true},
        {"a button pressed by the pointer", [](Drawing& d) { d.scene.input().pointerPress(kScreen * 0.5f); }, true},
        {"an object moved", [](Drawing& d) { d.boxObj->setLocalPosition(Vec3(1.0f, 0.0f, 0.0f)); }, true},
        {"an object hidden", [](Drawing& d) { d.boxObj->setActive(false); }, true},
        {"a component disabled", [](Drawing& d) { d.label->setEnabled(false); }, true},
        {"the camera's background", [](Drawing& d) { d.cam->background = Color(1.0f); }, true},
        {"the camera's height shading", [](Drawing& d) { d.cam->shadeCeiling = 4.0f; }, true},
        {"nothing", [](Drawing&) {}, false},
        {"the same values written again",
         [](Drawing& d) {
             d.box->color = Color(d.box->color);
             d.box->size = Vec3(1.0f);
             d.label->text = "LEVEL 1";
             d.label->fontSize = 32.0f;
             d.image->icon = "";
             d.button->interactable = true;
             d.boxObj->setLocalPosition(Vec3(0.0f));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        uint64_t before = d.signature();
        d.scene.frame(kFrame);
        ASSERT_EQ(d.signature(), before) << "a frame in which nothing happens";
        c.change(d);
        d.scene.frame(kFrame);
        if (c.shows)
            EXPECT_NE(d.signature(), before);
        else
            EXPECT_EQ(d.signature(), before);
        uint64_t after = d.signature();
        d.scene.frame(kFrame);
        EXPECT_EQ(d.signature(), after) << "settled again";
    }
}

TEST(FrameSignature, TheScreenSizeCounts) {
    Drawing d;
    EXPECT_NE(frameSignature(d.scene, kScreen), frameSignature(d.scene, Vec2(1080.0f, 1920.0f)));
}

}  // namespace
}  // namespace vt
