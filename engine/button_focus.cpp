#include "engine/button_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input.h"

namespace vt {

namespace {

constexpr float kRowTolerance = 12.0f;  // screen pixels: centres this close in height are one row

bool pressable(const Button& b) { return b.shown() && b.interactable && b.onClick; }

Vec2 centreOf(const Button& b, Vec2 screen) { return b.screenRect(screen).centre(); }

bool within(const SceneObject* o, const SceneObject& panel) {
    for (; o; o = o->parent())
        if (o == &panel) return true;
    return false;
}

}  // namespace

void ButtonFocus::build(Scene& scene) {
    SceneObject& o = scene.create("buttonFocusFrame");
    for (Image*& side : frame_) {
        side = &o.add<Image>();
        side->color = frameColor;
        side->cornerRadius = 1.5f;
        side->setEnabled(false);
    }
}

int ButtonFocus::modalLayer(const Scene& scene) {
    int top = -1;
    for (const Button* b : scene.componentsOf<Button>())
        if (!b->showsState && b->shown()) top = std::max(top, b->layer.get());
    return top;
}

void ButtonFocus::keepWithin(const SceneObject& panel) { panels_.push_back(panel.id()); }

const SceneObject* ButtonFocus::panelUp(const Scene& scene) const {
    const int top = modalLayer(scene);
    for (ObjectId id : panels_) {
        const SceneObject* panel = scene.findById(id);
        if (!panel || !panel->activeInHierarchy()) continue;
        // A guard over the panel (a dialog opened from it) takes the keys to its own layer.
        bool under = false;
        for (const Button* b : scene.componentsOf<Button>())
            if (within(&b->object(), *panel) && b->layer < top) under = true;
        if (!under) return panel;
    }
    return nullptr;
}

std::vector<Button*> ButtonFocus::candidates(const Scene& scene) const {
    int top = modalLayer(scene);
    const SceneObject* panel = panelUp(scene);
    std::vector<Button*> out;
    for (Button* b : scene.componentsOf<Button>())
        if (b->showsState && pressable(*b) && b->layer >= top && (!panel || within(&b->object(), *panel)))
            out.push_back(b);
    Vec2 screen = scene.screenSize();
    std::stable_sort(out.begin(), out.end(), [screen](const Button* a, const Button* b) {
        Vec2 ca = centreOf(*a, screen), cb = centreOf(*b, screen);
        if (std::fabs(ca.y - cb.y) > kRowTolerance) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    return out;
}

Button* ButtonFocus::focused(const Scene& scene) const {
    SceneObject* o = focus_ ? scene.findById(focus_) : nullptr;
    Button* b = o ? o->get<Button>() : nullptr;
    return b && pressable(*b) ? b : nullptr;
}

void ButtonFocus::release() {
    focus_ = 0;
    modalLayer_ = -1;
    panel_ = 0;
    for (Image* side : frame_)
        if (side) side->setEnabled(false);
}

bool ButtonFocus::update(Scene& scene, bool show) {
    const Input& in = scene.input();
    std::vector<Button*> all = candidates(scene);
    int top = modalLayer(scene);
    const SceneObject* panel = panelUp(scene);
    const ObjectId panelId = panel ? panel->id() : 0;
    auto at = std::find_if(all.begin(), all.end(), [&](Button* b) { return b->object().id() == focus_; });
    if (top != modalLayer_ || panelId != panel_ || at == all.end()) {
        modalLayer_ = top;
        panel_ = panelId;
        auto first = std::find_if(all.begin(), all.end(), [](Button* b) { return b->focusFirst; });
        if (first == all.end()) first = all.begin();
        at = first;
        focus_ = at == all.end() ? 0 : (*at)->object().id();
    }
    bool pressed = false;
    if (!all.empty()) {
        long n = static_cast<long>(all.size());
        long k = at - all.begin();
        if (in.keyDown(Key::tab)) k = (k + 1) % n;
        if (in.keyDown(Key::previous)) k = (k + n - 1) % n;
        Button* now = all[static_cast<size_t>(k)];
        // An arrow goes to the nearest button that lies that way, keeping to its line where it can.
        Vec2 dir{static_cast<float>((in.keyDown(Key::right) ? 1 : 0) - (in.keyDown(Key::left) ? 1 : 0)),
                 static_cast<float>((in.keyDown(Key::down) ? 1 : 0) - (in.keyDown(Key::up) ? 1 : 0))};
        if (dir != Vec2(0.0f)) {
            Vec2 screen = scene.screenSize(), from = centreOf(*now, screen);
            float best = std::numeric_limits<float>::max();
            for (Button* b : all) {
                Vec2 v = centreOf(*b, screen) - from;
                float along = v.x * dir.x + v.y * dir.y;
                float across = std::fabs(v.x * dir.y - v.y * dir.x);
                if (along < 1.0f) continue;
                float score = along + 2.0f * across;
                if (score < best) {
                    best = score;
                    now = b;
                }
            }
        }
        focus_ = now->object().id();
        if (in.keyDown(Key::confirm) && now->onClick) {
            now->onClick();
            pressed = true;
        }
    }
    drawFrame(scene, show);
    return pressed;
}

void ButtonFocus::drawFrame(const Scene& scene, bool show) {
    Button* b = show ? focused(scene) : nullptr;
    for (Image* side : frame_)
        if (side) side->setEnabled(b != nullptr);
    if (!b) return;
    // Round the button's rectangle, a little clear of it, in the button's own placing (on either
    // shape of the screen).
    const float gap = 5.0f, width = 4.0f;
    struct Sides {
        Vec2 offsets[4], sizes[4];
    };
    auto sidesOf = [&](Vec2 size) {
        Vec2 half = size * 0.5f + Vec2(gap + width * 0.5f);
        return Sides{{{0, -half.y}, {0, half.y}, {-half.x, 0}, {half.x, 0}},
                     {{half.x * 2 + width, width}, {half.x * 2 + width, width}, {width, half.y * 2 + width},
                      {width, half.y * 2 + width}}};
    };
    const Sides portrait = sidesOf(b->size), landscape = sidesOf(b->landSize);
    for (size_t k = 0; k < frame_.size(); ++k) {
        Image* side = frame_[k];
        side->anchor = b->anchor;
        side->offset = b->offset + portrait.offsets[k];
        side->size = portrait.sizes[k];
        side->hasLandscape = b->hasLandscape.get();
        side->landAnchor = b->landAnchor.get();
        side->landShift = b->landShift + landscape.offsets[k] - portrait.offsets[k];
        side->landSize = landscape.sizes[k];
        side->layer = b->layer + 3;  // above the button's caption
        side->color = frameColor;
    }
}

}  // namespace vt
