#pragma once
// What of the window's picture has to be painted again. Every drawn thing (a box, a bar of a mark
// on the ground, a widget's shape, a text) is an item: the pixels it can touch and a key made of
// what it is and everything that decides its pixels (where it lies included). Where the back
// buffer still holds a picture shown before, only the items that appeared, went, moved or changed
// since that picture need painting: the union of their rectangles, old and new. Every other pixel
// comes out as it was, because an item colours nothing outside its rectangle and the items that
// stayed keep their order among themselves (scene order, then depth), so they mix as before.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace vt {

// Whole pixels [x0, x1) x [y0, y1), y downwards from the top of the window.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelBox united(const PixelBox& o) const;
    PixelBox clipped(int width, int height) const;
    bool overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool operator==(const PixelBox&) const = default;
};

// The pixels a shape spanning [x0, x1] x [y0, y1] (pixel coordinates, y down) can colour, with a
// pixel more on every side for rounding.
PixelBox pixelsAround(float x0, float y0, float x1, float y1);
// The whole window.
inline PixelBox wholeWindow(int width, int height) { return {0, 0, width, height}; }

struct DrawnItem {
    uint64_t key = 0;  // equal keys draw equal pixels in equal places
    PixelBox box;
    bool operator<(const DrawnItem& o) const { return key < o.key; }
};

// One frame's items, and the key of what spans the whole picture (the window's size, the
// background, the camera): where that differs, everything is painted.
struct FrameItems {
    uint64_t whole = 0;
    std::vector<DrawnItem> items;
};

class DamageTracker {
public:
    static constexpr int kFramesKept = 4;  // an older back buffer is painted whole
    static constexpr int kMostBoxes = 4;   // each area painted costs a pass over the draw calls
    // Above this share of the window the damage is painted whole: the passes would cost more.
    static constexpr double kWholeShare = 0.6;

    struct Repaint {
        bool full = true;             // paint everything
        std::vector<PixelBox> boxes;  // else these only; none when the back buffer holds the picture already
        bool changed = true;          // whether the picture differs from the one last shown
    };
    // What to paint of frame into a back buffer that holds the picture shown age swaps ago (1: the
    // last one; 0: not known, as after a resize or where the driver keeps nothing).
    Repaint plan(const FrameItems& frame, int age, int width, int height) const;
    // frame was painted and is being shown: it becomes the latest picture.
    void shown(FrameItems frame);
    // Nothing shown so far can be relied on (another scene, another size): the next is painted whole.
    void forget() { shown_.clear(); }
    size_t framesKnown() const { return shown_.size(); }

private:
    std::deque<FrameItems> shown_;  // newest first, each with its items sorted by key
};

// The rectangles of the items that are in one list and not in the other (both sorted by key).
std::vector<PixelBox> changedBetween(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after);
// Overlapping or nearly touching boxes joined, then the closest joined until at most `most` are left.
std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, int most);

}  // namespace vt
