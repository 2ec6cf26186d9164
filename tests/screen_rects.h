#pragma once
// Boxes on the screen for the layout tests: the rectangle round world points seen through a
// camera, and whether two rectangles overlap (touching edges do not).
#include <vector>

#include "engine/camera.h"
#include "engine/widgets.h"

namespace vt {

inline PixelRect boundsOf(const Camera& cam, Vec2 screen, const std::vector<Vec3>& points) {
    PixelRect r{Vec2(1e9f), Vec2(-1e9f)};
    for (Vec3 p : points) {
        Vec3 px = cam.worldToScreen(p, screen);
        r.min = glm::min(r.min, Vec2(px));
        r.max = glm::max(r.max, Vec2(px));
    }
    return r;
}

inline bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace vt
