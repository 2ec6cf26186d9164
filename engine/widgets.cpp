#include "engine/widgets.h"

#include <algorithm>

namespace vt {

float widgetScale(Vec2 screen) { return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight); }

PixelRect Widget::screenRect(Vec2 screen) const {
    float scale = widgetScale(screen);
    Vec2 centre = anchor * screen + offset * scale;
    Vec2 half = size * scale * 0.5f;
    return {centre - half, centre + half};
}

}  // namespace vt
