#pragma once
// Boxes on the screen for the layout tests: the rectangle round world points seen through a
// camera, the board's, and whether two rectangles overlap (touching edges do not).
#include <vector>

#include "engine/camera.h"
#include "engine/widgets.h"
#include "scenes/puzzle_layout.h"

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

// The board's box from the top of a raised column to the bottom of a lowered one.
inline PixelRect boardOnScreen(const Camera& cam, Vec2 screen) {
    using namespace layout;
    const float lo = -0.5f, hi = kBoardCells - 0.5f, top = kColumnRaisedY + kColumnSize * 0.5f,
                bottom = kColumnStandbyY - kColumnSize * 0.5f;
    return boundsOf(cam, screen, {{lo, top, lo}, {hi, top, lo}, {lo, bottom, hi}, {hi, bottom, hi}});
}

inline bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace vt
