#include "render/widget_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/fingerprint.h"
#include "render/icon_painter.h"
#include "render/overlay_renderer.h"
#include "render/text_cache.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

namespace {

constexpr float kPressedShade = 0.72f;
constexpr float kHoverLift = 0.22f;  // how far a hovered button's colours go towards white

const Button* buttonAbove(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (const Button* b = o->get<Button>()) return b;
    return nullptr;
}

bool hasImageBelow(const SceneObject& obj) {
    if (obj.get<Image>()) return true;
    for (const SceneObject* c : obj.children())
        if (!c->destroyed() && hasImageBelow(*c)) return true;
    return false;
}

Color shaded(Color c, const SceneObject& obj, const Button* hovered) {
    const Button* b = buttonAbove(obj);
    if (b && !b->showsState) b = nullptr;
    if (b && b->pressed()) return Color(Vec3(c) * kPressedShade, c.a);
    if (b && b == hovered) return Color(glm::mix(Vec3(c), Vec3(1.0f), kHoverLift), c.a);
    if (b && !b->interactable) return Color(c.r, c.g, c.b, c.a * 0.5f);
    return c;
}

void paintLabel(const TextLabel& label, const PixelRect& r, float scale, OverlayRenderer& overlay, TextCache& text,
                const Button* hovered) {
    bool bold = drawnBold(label);
    int px = static_cast<int>(std::lround(label.fontSize * scale));
    const TextRun& t = text.get(label.text, px, bold);
    if (!t.texture) return;
    Vec2 box = r.max - r.min;
    // A text wider than its rectangle is shrunk to fit rather than spilling over its neighbours.
    float fit = (t.size.x > box.x && box.x > 0) ? box.x / t.size.x : 1.0f;
    Vec2 size = t.size * fit;
    Vec2 min = glm::floor(r.centre() - size * 0.5f + 0.5f);
    overlay.glyphs(t.texture, t.vertices, min, fit, shaded(label.color, label.object(), hovered));
}

}  // namespace

// Labels on buttons and large titles read better in the bold face.
bool drawnBold(const TextLabel& label) { return buttonAbove(label.object()) || label.fontSize >= 40.0f; }

void paintWidgets(const Scene& scene, Vec2 screen, OverlayRenderer& overlay, TextCache& text, const Button* hovered) {
    std::vector<const Widget*> shown;
    for (const Widget* w : scene.componentsOf<Widget>())
        if (w->shown()) shown.push_back(w);
    std::stable_sort(shown.begin(), shown.end(), [](const Widget* a, const Widget* b) { return a->layer < b->layer; });

    const float scale = widgetScale(screen);
    // A text that makes its atlas grow moves the glyphs of the texts taken down before it in the
    // atlas: those are taken down once more, now that every glyph has its place.
    for (int round = 0; round < 2; ++round) {
        const unsigned grown = text.growths();
        overlay.begin(screen);
        for (const Widget* w : shown) {
            overlay.setOwner(Fingerprint().value(w->object().id()).value(w).result());
            PixelRect r = w->screenRect(screen);
            if (auto* image = componentCast<Image>(w)) {
                Color c = shaded(image->color, image->object(), hovered);
                if (image->icon.empty() || !paintIcon(overlay, image->icon, r, c))
                    overlay.roundedRect(r.min, r.max, image->cornerRadius * scale, c);
            } else if (auto* button = componentCast<Button>(w)) {
                // A button the scene gave no image of its own still needs to be seen and pressed.
                if (!hasImageBelow(button->object()))
                    overlay.roundedRect(r.min, r.max, 14.0f * scale, shaded(Color(0.25f, 0.45f, 0.85f, 1.0f), button->object(), hovered));
            } else if (auto* label = componentCast<TextLabel>(w)) {
                paintLabel(*label, r, scale, overlay, text, hovered);
            }
        }
        overlay.end();
        if (text.growths() == grown) break;
    }
    text.sweep();
}

}  // namespace vt
