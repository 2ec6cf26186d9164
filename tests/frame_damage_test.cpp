// What a frame paints again where the back buffer keeps an earlier picture: the rectangles of what
// appeared, went, moved or changed since that picture, old and new, against a back buffer one,
// two or three swaps old; everything when the camera or the window changed or the age is unknown.
// Then the same worked out from a scene's own boxes, marks and widgets, as the renderer takes
// them down (no GL needed for that).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "engine/widgets.h"
#include "platform/platform.h"
#include "render/box_renderer.h"
#include "render/frame_damage.h"
#include "render/overlay_renderer.h"
#include "render/text_cache.h"
#include "render/widget_painter.h"

namespace vt {
namespace {

constexpr int kW = 540, kH = 960;
const PixelBox kA{10, 10, 40, 40}, kB{300, 10, 330, 40}, kC{10, 600, 40, 630}, kNearA{14, 12, 44, 42};

FrameItems frameOf(std::vector<DrawnItem> items, uint64_t whole = 1) { return {whole, std::move(items)}; }

bool covers(const std::vector<PixelBox>& boxes, const PixelBox& b) {
    for (const PixelBox& c : boxes)
        if (c.x0 <= b.x0 && c.y0 <= b.y0 && c.x1 >= b.x1 && c.y1 >= b.y1) return true;
    return false;
}

long long areaOf(const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& b : boxes) a += b.area();
    return a;
}

TEST(FrameDamage, WhatAppearedWentMovedOrChangedIsPaintedOldAndNew) {
    const DrawnItem still{1, kC};
    struct Case {
        const char* what;
        std::vector<DrawnItem> before, after;
        std::vector<PixelBox> painted;  // each must be covered, and nothing much beyond them
    };
    const std::vector<Case> cases = {
        {"nothing", {{7, kA}, still}, {{7, kA}, still}, {}},
        {"an item appears", {still}, {still, {7, kB}}, {kB}},
        {"an item goes", {{7, kA}, still}, {still}, {kA}},
        {"an item moves far", {{7, kA}, still}, {{8, kB}, still}, {kA, kB}},
        {"an item moves a little", {{7, kA}, still}, {{8, kNearA}, still}, {kA.united(kNearA)}},
        {"an item looks otherwise in place", {{7, kA}, still}, {{9, kA}, still}, {kA}},
        {"two items trade places", {{7, kA}, {8, kB}}, {{9, kB}, {10, kA}}, {kA, kB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageTracker tracker;
        tracker.shown(frameOf(c.before));
        const DamageTracker::Repaint r = tracker.plan(frameOf(c.after), 1, kW, kH);
        ASSERT_FALSE(r.full);
        EXPECT_EQ(r.changed, !c.painted.empty());
        for (const PixelBox& b : c.painted) EXPECT_TRUE(covers(r.boxes, b));
        EXPECT_FALSE(covers(r.boxes, kC)) << "the item that stayed is not painted again";
        long long wanted = 0;
        for (const PixelBox& b : c.painted) wanted += b.area();
        EXPECT_LE(areaOf(r.boxes), wanted) << "no more than the items' own rectangles";
    }
}

TEST(FrameDamage, AnOlderBackBufferIsRepairedFromItsOwnPicture) {
    // Three pictures shown, an item at A, then B, then C; this frame has it at C again.
    DamageTracker tracker;
    tracker.shown(frameOf({{1, kA}}));
    tracker.shown(frameOf({{2, kB}}));
    tracker.shown(frameOf({{3, kC}}));
    const FrameItems now = frameOf({{3, kC}});
    struct Case {
        int age;
        bool full;
        std::vector<PixelBox> painted, notPainted;
    };
    const std::vector<Case> cases = {
        {1, false, {}, {kA, kB, kC}},  // the buffer holds this very picture
        {2, false, {kB, kC}, {kA}},
        {3, false, {kA, kC}, {kB}},
        {4, true, {}, {}},  // older than any picture known
        {0, true, {}, {}},  // the driver does not say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a back buffer " + std::to_string(c.age) + " swaps old");
        const DamageTracker::Repaint r = tracker.plan(now, c.age, kW, kH);
        EXPECT_FALSE(r.changed) << "the picture shown last is this one";
        ASSERT_EQ(r.full, c.full);
        for (const PixelBox& b : c.painted) EXPECT_TRUE(covers(r.boxes, b));
        for (const PixelBox& b : c.notPainted) EXPECT_FALSE(covers(r.boxes, b));
    }
}

TEST(FrameDamage, ThePictureIsPaintedWholeWhenNothingOfTheOldOneCanBeKept) {
    struct Case {
        const char* what;
        FrameItems after;
        bool forget;
    };
    const std::vector<Case> cases = {
        {"the camera moved (or the window's size, or the background)", frameOf({{7, kA}}, 2), false},
        {"most of the window changed", frameOf({{7, kA}, {8, {0, 0, kW, kH * 2 / 3}}}), false},
        {"the pictures shown were forgotten", frameOf({{7, kA}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageTracker tracker;
        tracker.shown(frameOf({{7, kA}}));
        if (c.forget) tracker.forget();
        const DamageTracker::Repaint r = tracker.plan(c.after, 1, kW, kH);
        EXPECT_TRUE(r.full);
        EXPECT_TRUE(r.changed);
        EXPECT_TRUE(r.boxes.empty());
    }
    DamageTracker fresh;
    EXPECT_TRUE(fresh.plan(frameOf({}), 1, kW, kH).full) << "nothing shown yet";
}

TEST(FrameDamage, ManyScatteredChangesArePaintedInAFewAreasWithinTheWindow) {
    DamageTracker tracker;
    tracker.shown(frameOf({}));
    std::vector<DrawnItem> items;
    for (int k = 0; k < 7; ++k) items.push_back({static_cast<uint64_t>(100 + k), {k * 70, k * 120, k * 70 + 20, k * 120 + 20}});
    items.push_back({200, {kW - 10, kH - 10, kW + 50, kH + 50}});  // partly off the window
    const DamageTracker::Repaint r = tracker.plan(frameOf(items), 1, kW, kH);
    ASSERT_FALSE(r.full);
    EXPECT_LE(r.boxes.size(), static_cast<size_t>(DamageTracker::kMostBoxes));
    for (const DrawnItem& i : items) EXPECT_TRUE(covers(r.boxes, i.box.clipped(kW, kH)));
    for (const PixelBox& b : r.boxes) EXPECT_EQ(b.clipped(kW, kH), b);
}

// A scene of a few boxes on a grid seen from above at an angle, a widget, and the items the
// renderer takes down for it.
struct DrawnScene {
    Scene scene{Platform{}};
    Camera* cam = nullptr;
    std::vector<SceneObject*> columns;  // in a row along x, from x = -2
    SceneObject* far = nullptr;
    Image* image = nullptr;
    BoxRenderer boxes;
    OverlayRenderer overlay;
    TextCache text;
    DamageTracker tracker;

    DrawnScene() {
        SceneObject& camObj = scene.create("camera");
        camObj.setLocalPosition({0.0f, 10.0f, 10.0f});
        cam = &camObj.add<Camera>();
        cam->main = true;
        cam->aimAt(Vec3(0.0f));
        for (int i = 0; i < 4; ++i) {
            SceneObject& c = scene.create("column");
            c.setLocalPosition({-2.0f + static_cast<float>(i), 0.0f, 0.0f});
            c.add<BoxShape>();
            columns.push_back(&c);
        }
        far = &scene.create("far");
        far->setLocalPosition({2.0f, 0.0f, -3.0f});
        far->add<BoxShape>();
        SceneObject& w = scene.create("panel");
        image = &w.add<Image>();
        image->anchor = Vec2(0.5f, 0.9f);
        image->size = Vec2(100.0f, 40.0f);
        scene.setScreenSize(Vec2(kW, kH));
        scene.load();
        scene.frame(1.0 / 60.0);
        tracker.shown(items());
    }
    FrameItems items() {
        FrameItems f;
        boxes.prepare(scene, Vec2(kW, kH), f);
        paintWidgets(scene, Vec2(kW, kH), overlay, text);
        overlay.addItems(f);
        return f;
    }
    DamageTracker::Repaint next() {
        scene.frame(1.0 / 60.0);
        return tracker.plan(items(), 1, kW, kH);
    }
    // The pixel where a world point shows.
    PixelBox at(Vec3 world) const {
        const Vec3 p = cam->worldToScreen(world, Vec2(kW, kH));
        return {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.x) + 1, static_cast<int>(p.y) + 1};
    }
    PixelBox atObject(const SceneObject* o) const { return at(o->worldPosition()); }
    PixelBox panel() const {
        const PixelRect r = image->screenRect(Vec2(kW, kH));
        return {static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.max.x), static_cast<int>(r.max.y)};
    }
};

TEST(FrameDamage, TheScenesOwnBoxesMarksAndWidgetsSayWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(DrawnScene&)> change;
        std::function<std::vector<PixelBox>(const DrawnScene&)> painted, notPainted;
    };
    const Vec3 first(-2.0f, 0.0f, 0.0f);
    const std::vector<Case> cases = {
        {"a box moved: where it was and where it is",
         [&](DrawnScene& d) { d.columns[0]->setLocalPosition(first + Vec3(0.0f, 0.0f, 2.0f)); },
         [&](const DrawnScene& d) { return std::vector<PixelBox>{d.at(first), d.at(first + Vec3(0.0f, 0.0f, 2.0f))}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.far), d.panel()}; }},
        {"a column raised: its neighbour's faces shade towards it",
         [](DrawnScene& d) { d.columns[1]->setLocalPosition(d.columns[1]->localPosition() + Vec3(0.0f, 0.6f, 0.0f)); },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.columns[0]), d.atObject(d.columns[2])}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.far), d.atObject(d.columns[3])}; }},
        {"a box recoloured", [](DrawnScene& d) { d.far->get<BoxShape>()->color = Color(1.0f, 0.0f, 0.0f, 1.0f); },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.far)}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.columns[0]), d.panel()}; }},
        {"a box appears",
         [](DrawnScene& d) {
             SceneObject& o = d.scene.create("new");
             o.setLocalPosition({0.0f, 0.0f, 3.0f});
             o.add<BoxShape>();
         },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.at({0.0f, 0.0f, 3.0f})}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.far)}; }},
        {"a box goes", [](DrawnScene& d) { d.scene.destroy(*d.far); },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.at({2.0f, 0.0f, -3.0f})}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.columns[0])}; }},
        {"a mark laid on the ground, its shadow's rim too",
         [](DrawnScene& d) {
             d.far->add<DrawHint>().marks = {GroundMark{{0.0f, 0.5f, 2.0f}, 1.0f, Color(0, 0, 0, 0.5f), GroundMark::Style::shadow}};
         },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.at({0.0f, 0.5f, 2.0f}), d.at({0.58f, 0.5f, 2.58f})}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.columns[0])}; }},
        {"a widget recoloured", [](DrawnScene& d) { d.image->color = Color(0.2f, 0.9f, 0.2f, 1.0f); },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.panel()}; },
         [](const DrawnScene& d) { return std::vector<PixelBox>{d.atObject(d.far), d.atObject(d.columns[0])}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnScene d;
        const DamageTracker::Repaint still = d.next();
        EXPECT_FALSE(still.changed) << "a frame in which nothing happens";
        c.change(d);
        const DamageTracker::Repaint r = d.next();
        ASSERT_FALSE(r.full);
        EXPECT_TRUE(r.changed);
        for (const PixelBox& b : c.painted(d)) EXPECT_TRUE(covers(r.boxes, b)) << b.x0 << "," << b.y0;
        for (const PixelBox& b : c.notPainted(d)) EXPECT_FALSE(covers(r.boxes, b)) << b.x0 << "," << b.y0;
    }
}

TEST(FrameDamage, ACameraMovePaintsTheWholePicture) {
    DrawnScene d;
    d.cam->object().setLocalPosition({0.0f, 10.0f, 10.5f});
    EXPECT_TRUE(d.next().full);
}

}  // namespace
}  // namespace vt
