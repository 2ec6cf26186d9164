#include "desktop/paint_check.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "desktop/screenshot.h"
#include "render/frame_damage.h"
#include "render/frame_renderer.h"

namespace vt {

namespace {

std::string describe(const PixelBox& b) {
    return std::to_string(b.x0) + "," + std::to_string(b.y0) + "-" + std::to_string(b.x1) + "," + std::to_string(b.y1);
}

}  // namespace

std::string comparePartWithWhole(FrameRenderer& renderer, const Scene& scene, Vec2 size, const Button* hovered) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const std::vector<PixelBox> painted = renderer.repaint();
    const std::vector<uint8_t> part = readFramebuffer(w, h);
    renderer.forget();
    renderer.draw(scene, size, hovered, 0);
    const std::vector<uint8_t> whole = readFramebuffer(w, h);

    long long differing = 0;
    PixelBox where;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            if (std::memcmp(&part[at], &whole[at], 4) == 0) continue;
            ++differing;
            where = where.united({x, y, x + 1, y + 1});
        }
    if (differing == 0) return {};
    std::string areas;
    for (const PixelBox& b : painted) areas += " " + describe(b);
    return std::to_string(differing) + " pixels differ, within " + describe(where) + " (painted:" + areas + ")";
}

}  // namespace vt
