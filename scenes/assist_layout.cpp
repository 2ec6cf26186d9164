#include "scenes/assist_layout.h"

#include "common/messages.h"

#include "levelplay/level_assist.h"
#include "scenes/widget_build.h"

namespace vt {

namespace {
// The buttons come before the assist they drive; each finds it in its scene when pressed.
std::function<void()> withAssist(Scene& scene, void (*fn)(LevelAssist&)) {
    return [sc = &scene, fn] {
        if (Ref<LevelAssist> a = sc->instanceOf<LevelAssist>()) fn(*a);
    };
}
}  // namespace

AssistRefs buildAssistControls(Scene& scene) {
    using namespace ui;
    AssistRefs r;
    // Along the bottom edge, below the spawn slots, where a thumb reaches.
    const Vec2 bottom{0.5f, 1.0f};
    SceneObject& controls = scene.create("assistControls");
    r.controls = &controls;
    const float w = (kReferenceWidth - 2 * kEdge - 2 * kMinGap) / 3.0f, x = w + kMinGap, y = -(kEdge + kMinTarget * 0.5f);
    const Vec2 size{w, kMinTarget};
    SceneObject& undo = button(scene, "undoButton", &controls, tr("UNDO"), bottom, {-x, y}, size, kButton,
                               withAssist(scene, [](LevelAssist& a) { a.undo(); }), 5);
    SceneObject& restart = button(scene, "restartButton", &controls, tr("RESTART"), bottom, {0, y}, size, kButton,
                                  withAssist(scene, [](LevelAssist& a) { a.restart(); }), 5);
    SceneObject& hint = button(scene, "hintButton", &controls, tr("HINT"), bottom, {x, y}, size, kAccent,
                               withAssist(scene, [](LevelAssist& a) { a.hint(); }), 5);
    // Landscape: at the right end of the bottom row, the how-to-play line and the notices at its
    // left end (NoticePlace), the hint line across the row above.
    const Vec2 bottomRight{1.0f, 1.0f};
    const float landW = kLandscapeButtonW, landX = landW + kMinGap;
    placeLandscape(hint, bottomRight, {-(kEdge + landW * 0.5f), y}, {landW, kMinTarget});
    placeLandscape(restart, bottomRight, {-(kEdge + landW * 0.5f) - landX, y}, {landW, kMinTarget});
    placeLandscape(undo, bottomRight, {-(kEdge + landW * 0.5f) - 2 * landX, y}, {landW, kMinTarget});

    SceneObject& assistObj = scene.create("LevelAssist");
    LevelAssist& assist = assistObj.add<LevelAssist>();
    assist.controls = r.controls;
    SceneObject& text = scene.create("hintText");
    // Just above the buttons, in the band the camera framing keeps clear of pieces.
    assist.hintText = &label(text, "", kBodyText, {0.5f, 1.0f}, {0, y - kMinTarget * 0.5f - 18}, {524, 30}, 6);
    assist.hintText->placeLandscape(bottom, {0, y - kMinTarget * 0.5f - kMinGap - 15}, {kLandscapeWidth - 2 * kEdge, 30});
    r.assist = &assist;
    return r;
}

}  // namespace vt
