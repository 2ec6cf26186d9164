#include "render/box_relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace vt {

namespace {

// A footprint on the ground, its corners on a fine grid so that boxes that meet compare equal
// despite rounding in their transforms.
struct Footprint {
    int64_t x0, z0, x1, z1;
    bool operator==(const Footprint&) const = default;
};

struct FootprintHash {
    size_t operator()(const Footprint& f) const {
        uint64_t h = 1469598103934665603ull;
        for (int64_t v : {f.x0, f.z0, f.x1, f.z1}) h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

int64_t snap(float v) { return std::llround(static_cast<double>(v) * 256.0); }

Footprint footprintOf(float x0, float z0, float x1, float z1) { return {snap(x0), snap(z0), snap(x1), snap(z1)}; }

}  // namespace

std::vector<Vec4> reliefOf(const std::vector<ReliefBox>& boxes) {
    std::unordered_map<Footprint, float, FootprintHash> tops;
    tops.reserve(boxes.size());
    for (const ReliefBox& b : boxes) {
        if (!b.aligned) continue;
        auto [it, fresh] = tops.try_emplace(footprintOf(b.lo.x, b.lo.z, b.hi.x, b.hi.z), b.hi.y);
        if (!fresh) it->second = std::max(it->second, b.hi.y);
    }
    std::vector<Vec4> out(boxes.size(), Vec4(0.0f));
    for (size_t k = 0; k < boxes.size(); ++k) {
        const ReliefBox& b = boxes[k];
        const float height = b.hi.y - b.lo.y;
        if (!b.aligned || height <= 0.0f) continue;
        const float w = b.hi.x - b.lo.x, d = b.hi.z - b.lo.z;
        const Footprint across[4] = {
            footprintOf(b.hi.x, b.lo.z, b.hi.x + w, b.hi.z),
            footprintOf(b.lo.x - w, b.lo.z, b.lo.x, b.hi.z),
            footprintOf(b.lo.x, b.hi.z, b.hi.x, b.hi.z + d),
            footprintOf(b.lo.x, b.lo.z - d, b.hi.x, b.lo.z),
        };
        for (int side = 0; side < 4; ++side)
            if (auto it = tops.find(across[side]); it != tops.end())
                out[k][side] = std::clamp((it->second - b.hi.y) / height, -1.0f, 1.0f);
    }
    return out;
}

}  // namespace vt
