#include "render/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vt {

namespace {

// Two boxes this close in extra area are cheaper painted as one: a pass's fixed cost (its draw
// calls) is worth about that many pixels.
constexpr long long kJoinSlack = 48 * 48;

long long growthOf(const PixelBox& a, const PixelBox& b) { return a.united(b).area() - a.area() - b.area(); }

int clampInt(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;  // NaN too
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

}  // namespace

PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::clipped(int width, int height) const {
    PixelBox c{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    return c.empty() ? PixelBox{} : c;
}

PixelBox pixelsAround(float x0, float y0, float x1, float y1) {
    // Far outside any window: kept within int, and a NaN becomes the whole range.
    constexpr int kFar = 1 << 24;
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return {-kFar, -kFar, kFar, kFar};
    return {clampInt(std::floor(x0), -kFar, kFar) - 1, clampInt(std::floor(y0), -kFar, kFar) - 1,
            clampInt(std::ceil(x1), -kFar, kFar) + 1, clampInt(std::ceil(y1), -kFar, kFar) + 1};
}

std::vector<PixelBox> changedBetween(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after) {
    std::vector<PixelBox> out;
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].key < after[j].key)) {
            out.push_back(before[i++].box);  // gone, or was elsewhere, or looked otherwise
        } else if (i == before.size() || after[j].key < before[i].key) {
            out.push_back(after[j++].box);  // new, or moved here, or looks otherwise now
        } else {
            ++i;
            ++j;
        }
    }
    return out;
}

std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, int most) {
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& b) { return b.empty(); }), boxes.end());
    // Join what overlaps or nearly touches, until nothing does.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t a = 0; a < boxes.size() && !joined; ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                if (boxes[a].overlaps(boxes[b]) || growthOf(boxes[a], boxes[b]) <= kJoinSlack) {
                    boxes[a] = boxes[a].united(boxes[b]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                    break;
                }
    }
    // Then the pair that grows least, while there are too many.
    while (boxes.size() > static_cast<size_t>(std::max(most, 1))) {
        size_t bestA = 0, bestB = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                if (long long g = growthOf(boxes[a], boxes[b]); g < best) best = g, bestA = a, bestB = b;
        boxes[bestA] = boxes[bestA].united(boxes[bestB]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    return boxes;
}

DamageTracker::Repaint DamageTracker::plan(const FrameItems& frame, int age, int width, int height) const {
    Repaint r;
    std::vector<DrawnItem> sorted = frame.items;
    std::sort(sorted.begin(), sorted.end());
    auto damageAgainst = [&](const FrameItems& old, std::vector<PixelBox>& boxes) {
        if (old.whole != frame.whole) return false;
        for (const PixelBox& b : changedBetween(old.items, sorted))
            if (PixelBox c = b.clipped(width, height); !c.empty()) boxes.push_back(c);
        return true;
    };
    if (!shown_.empty()) {
        std::vector<PixelBox> sinceShown;
        const bool comparable = damageAgainst(shown_.front(), sinceShown);
        r.changed = !comparable || !sinceShown.empty();
        if (age == 1) {
            r.full = !comparable;
            r.boxes = std::move(sinceShown);
        } else if (age > 1 && static_cast<size_t>(age) <= shown_.size()) {
            r.full = !damageAgainst(shown_[static_cast<size_t>(age - 1)], r.boxes);
        }
    }
    if (r.full) {
        r.boxes.clear();
        return r;
    }
    r.boxes = mergeBoxes(std::move(r.boxes), kMostBoxes);
    long long area = 0;
    for (const PixelBox& b : r.boxes) area += b.area();
    if (static_cast<double>(area) > kWholeShare * static_cast<double>(width) * height) {
        r.full = true;
        r.boxes.clear();
    }
    return r;
}

void DamageTracker::shown(FrameItems frame) {
    std::sort(frame.items.begin(), frame.items.end());
    shown_.push_front(std::move(frame));
    while (shown_.size() > static_cast<size_t>(kFramesKept)) shown_.pop_back();
}

}  // namespace vt
