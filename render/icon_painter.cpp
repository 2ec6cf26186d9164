#include "render/icon_painter.h"

#include <algorithm>
#include <cmath>

#include "render/overlay_renderer.h"

namespace vt {

namespace {

// Icon space: 0..1 in both directions, y downwards, mapped into the square.
struct IconSpace {
    Vec2 origin;
    float side;
    Vec2 at(float x, float y) const { return origin + Vec2(x, y) * side; }
    float len(float v) const { return v * side; }
};

void speaker(OverlayRenderer& o, const IconSpace& s, Color c) {
    o.roundedRect(s.at(0.12f, 0.38f), s.at(0.30f, 0.62f), s.len(0.03f), c);
    o.triangle(s.at(0.22f, 0.50f), s.at(0.50f, 0.16f), s.at(0.50f, 0.84f), c);
}

void star(OverlayRenderer& o, const IconSpace& s, Color c) {
    const float pi = 3.14159265f;
    Vec2 centre = s.at(0.5f, 0.54f);
    Vec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        float a = -pi / 2 + static_cast<float>(i) * 2 * pi / 5;
        float b = a + pi / 5;
        outer[i] = centre + Vec2(std::cos(a), std::sin(a)) * s.len(0.44f);
        inner[i] = centre + Vec2(std::cos(b), std::sin(b)) * s.len(0.19f);
    }
    // The middle as one disc under the spikes: pentagon slices would leave seams where their
    // smoothed edges meet.
    o.disc(centre, s.len(0.19f), c);
    for (int i = 0; i < 5; ++i) o.triangle(outer[i], inner[i], inner[(i + 4) % 5], c);
}

// A hand pointing up, its fingertip at the top (0.39, 0.02), outlined in dark so it reads on the
// light tops of the columns as well as on the dark table.
void hand(OverlayRenderer& o, const IconSpace& s, Color c) {
    const Color dark{0.08f, 0.10f, 0.17f, c.a};
    struct Part {
        Vec2 min, max;
        float radius;
    };
    const Part parts[] = {
        {{0.30f, 0.02f}, {0.48f, 0.60f}, 0.09f},  // the pointing finger
        {{0.46f, 0.36f}, {0.63f, 0.64f}, 0.085f},  // the folded ones
        {{0.61f, 0.40f}, {0.77f, 0.66f}, 0.08f},
        {{0.75f, 0.45f}, {0.90f, 0.68f}, 0.075f},
        {{0.30f, 0.52f}, {0.90f, 0.97f}, 0.17f},  // the palm
    };
    const Vec2 thumbFrom{0.36f, 0.74f}, thumbTo{0.14f, 0.52f};
    const float thumbWidth = 0.17f, rim = 0.045f;
    for (const Part& p : parts)
        o.roundedRect(s.at(p.min.x - rim, p.min.y - rim), s.at(p.max.x + rim, p.max.y + rim), s.len(p.radius + rim), dark);
    o.segment(s.at(thumbFrom.x, thumbFrom.y), s.at(thumbTo.x, thumbTo.y), s.len(thumbWidth + 2 * rim), dark);
    for (const Part& p : parts) o.roundedRect(s.at(p.min.x, p.min.y), s.at(p.max.x, p.max.y), s.len(p.radius), c);
    o.segment(s.at(thumbFrom.x, thumbFrom.y), s.at(thumbTo.x, thumbTo.y), s.len(thumbWidth), c);
    // The creases between the folded fingers.
    const float crease = s.len(0.025f);
    o.segment(s.at(0.475f, 0.40f), s.at(0.475f, 0.56f), crease, dark);
    o.segment(s.at(0.62f, 0.44f), s.at(0.62f, 0.58f), crease, dark);
    o.segment(s.at(0.765f, 0.49f), s.at(0.765f, 0.60f), crease, dark);
}

}  // namespace

bool paintIcon(OverlayRenderer& o, std::string_view name, const PixelRect& rect, Color c) {
    Vec2 size = rect.max - rect.min;
    float side = std::min(size.x, size.y);
    IconSpace s{rect.centre() - Vec2(side * 0.5f), side};
    float stroke = s.len(0.08f);

    if (name == "sound-on") {
        speaker(o, s, c);
        o.ring(s.at(0.50f, 0.50f), s.len(0.16f), stroke, c, Vec2(1, 0));
        o.ring(s.at(0.50f, 0.50f), s.len(0.32f), stroke, c, Vec2(1, 0));
    } else if (name == "sound-off") {
        speaker(o, s, c);
        o.segment(s.at(0.62f, 0.36f), s.at(0.88f, 0.64f), stroke, c);
        o.segment(s.at(0.62f, 0.64f), s.at(0.88f, 0.36f), stroke, c);
    } else if (name == "trophy") {
        o.ring(s.at(0.24f, 0.34f), s.len(0.12f), stroke * 0.8f, c, Vec2(-1, 0));
        o.ring(s.at(0.76f, 0.34f), s.len(0.12f), stroke * 0.8f, c, Vec2(1, 0));
        o.roundedRect(s.at(0.24f, 0.14f), s.at(0.76f, 0.36f), 0, c);
        o.ring(s.at(0.50f, 0.36f), s.len(0.13f), s.len(0.26f), c, Vec2(0, 1));
        o.roundedRect(s.at(0.45f, 0.60f), s.at(0.55f, 0.76f), 0, c);
        o.roundedRect(s.at(0.28f, 0.76f), s.at(0.72f, 0.88f), s.len(0.03f), c);
    } else if (name == "back") {
        o.segment(s.at(0.22f, 0.50f), s.at(0.80f, 0.50f), stroke * 1.3f, c);
        o.segment(s.at(0.22f, 0.50f), s.at(0.46f, 0.26f), stroke * 1.3f, c);
        o.segment(s.at(0.22f, 0.50f), s.at(0.46f, 0.74f), stroke * 1.3f, c);
    } else if (name == "play") {
        o.triangle(s.at(0.28f, 0.16f), s.at(0.84f, 0.50f), s.at(0.28f, 0.84f), c);
    } else if (name == "replay") {
        o.ring(s.at(0.50f, 0.52f), s.len(0.28f), stroke * 1.2f, c, Vec2(0.0f, 1.0f));
        o.ring(s.at(0.50f, 0.52f), s.len(0.28f), stroke * 1.2f, c, Vec2(-1.0f, 0.0f));
        o.triangle(s.at(0.62f, 0.36f), s.at(0.90f, 0.52f), s.at(0.90f, 0.24f), c);
    } else if (name == "leaderboard") {
        o.roundedRect(s.at(0.14f, 0.46f), s.at(0.36f, 0.86f), s.len(0.03f), c);
        o.roundedRect(s.at(0.39f, 0.18f), s.at(0.61f, 0.86f), s.len(0.03f), c);
        o.roundedRect(s.at(0.64f, 0.34f), s.at(0.86f, 0.86f), s.len(0.03f), c);
    } else if (name == "close") {
        o.segment(s.at(0.22f, 0.22f), s.at(0.78f, 0.78f), stroke * 1.3f, c);
        o.segment(s.at(0.22f, 0.78f), s.at(0.78f, 0.22f), stroke * 1.3f, c);
    } else if (name == "star") {
        star(o, s, c);
    } else if (name == "hand") {
        hand(o, s, c);
    } else if (name == "camera") {
        // A body with the viewfinder's bump, and the lens as a dark ring with a lit middle.
        o.roundedRect(s.at(0.32f, 0.18f), s.at(0.62f, 0.34f), s.len(0.04f), c);
        o.roundedRect(s.at(0.08f, 0.28f), s.at(0.92f, 0.82f), s.len(0.08f), c);
        Color dark{0.08f, 0.10f, 0.17f, c.a};
        o.ring(s.at(0.50f, 0.55f), s.len(0.17f), stroke, dark);
        o.disc(s.at(0.50f, 0.55f), s.len(0.07f), dark);
    } else {
        return false;
    }
    return true;
}

}  // namespace vt
