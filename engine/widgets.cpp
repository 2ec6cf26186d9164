#include "engine/widgets.h"

#include <algorithm>
#include <climits>

#include "engine/scene.h"

namespace vt {

float widgetScale(Vec2 screen) {
    const Vec2 canvas = referenceCanvas(screen);
    return std::min(screen.x / canvas.x, screen.y / canvas.y);
}

void Widget::placeLandscape(Vec2 landscapeAnchor, Vec2 landscapeOffset, Vec2 landscapeSize) {
    hasLandscape = true;
    landAnchor = landscapeAnchor;
    landShift = landscapeOffset - offset.get();
    landSize = landscapeSize;
}

Placement Widget::placement(Vec2 screen) const {
    if (hasLandscape && isLandscape(screen)) return {landAnchor, offset.get() + landShift.get(), landSize};
    return {anchor, offset, size};
}

PixelRect Widget::screenRect(Vec2 screen) const {
    const float scale = widgetScale(screen);
    const Placement p = placement(screen);
    Vec2 centre = p.anchor * screen + p.offset * scale;
    Vec2 half = p.size * scale * 0.5f;
    return {centre - half, centre + half};
}

namespace {
bool isGuard(const Button& b, Vec2 screen) {
    PixelRect r = b.screenRect(screen);
    return !b.showsState && r.min.x <= 0 && r.min.y <= 0 && r.max.x >= screen.x && r.max.y >= screen.y;
}
}  // namespace

std::vector<const Button*> reachableControls(const Scene& scene, Vec2 screen) {
    int floor = INT_MIN;
    for (const Widget* w : scene.componentsOf<Widget>())
        if (const Button* b = componentCast<Button>(w); b && b->shown() && isGuard(*b, screen))
            floor = std::max(floor, static_cast<int>(b->layer));
    std::vector<const Button*> out;
    for (const Widget* w : scene.componentsOf<Widget>()) {
        const Button* b = componentCast<Button>(w);
        if (!b || !b->shown() || !b->showsState || b->layer < floor) continue;
        PixelRect r = b->screenRect(screen);
        if (r.max.x > 0 && r.max.y > 0 && r.min.x < screen.x && r.min.y < screen.y) out.push_back(b);
    }
    return out;
}

}  // namespace vt
