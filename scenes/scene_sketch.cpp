/*
 * Paints a flat picture in software: a float RGB buffer is filled with the background, shown
 * images are blended over it in layer order, and the result is rounded to opaque 8-bit RGBA at the
 * end.
 */
#include "scenes/scene_sketch.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

std::vector<uint8_t> sketchScene(const Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Color bg{0.1f, 0.1f, 0.15f, 1.0f};
    if (Camera* cam = scene.mainCamera()) bg = cam->background;
    std::vector<float> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < px.size(); i += 3) {
        px[i] = bg.r;
        px[i + 1] = bg.g;
        px[i + 2] = bg.b;
    }
    std::vector<const Image*> images;
    for (const Image* im : scene.componentsOf<Image>())
        if (im->shown()) images.push_back(im);
    // The sort is stable, so images on one layer keep the order componentsOf gave them and the
    // later one is painted on top.
    std::stable_sort(images.begin(), images.end(), [](const Image* a, const Image* b) { return a->layer < b->layer; });
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    for (const Image* im : images) {
        PixelRect r = im->screenRect(screen);
        // Floor and ceil widen the rectangle to whole pixels: 10.2 to 19.5 covers columns 10 to
        // 19. Clamping keeps writes inside the buffer and leaves a rectangle wholly off the screen
        // with no pixels.
        int x0 = std::clamp(static_cast<int>(std::floor(r.min.x)), 0, width);
        int x1 = std::clamp(static_cast<int>(std::ceil(r.max.x)), 0, width);
        int y0 = std::clamp(static_cast<int>(std::floor(r.min.y)), 0, height);
        int y1 = std::clamp(static_cast<int>(std::ceil(r.max.y)), 0, height);
        float a = std::clamp(im->color.a, 0.0f, 1.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
                // Moves the pixel towards the image colour by its alpha: 0.2 under 1.0 at alpha
                // 0.5 becomes 0.6.
                p[0] += (im->color.r - p[0]) * a;
                p[1] += (im->color.g - p[1]) * a;
                p[2] += (im->color.b - p[2]) * a;
            }
    }
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0, o = 0; i < px.size(); i += 3, o += 4) {
        for (int k = 0; k < 3; ++k)
            out[o + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(std::clamp(px[i + static_cast<size_t>(k)], 0.0f, 1.0f) * 255.0f));
        out[o + 3] = 255;
    }
    return out;
}

}  // namespace vt
