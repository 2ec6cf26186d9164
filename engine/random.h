#pragma once
// Seedable random numbers. Whole numbers exclude the upper bound; reals include both ends.
#include <cstdint>
#include <random>

namespace vt {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }

    // A whole number in [lo, hi); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
    }
    // A real number in [lo, hi], both ends reachable.
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        // 2^24 + 1 evenly spaced values, the last one exactly hi.
        constexpr uint32_t steps = 1u << 24;
        uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(engine_);
        return lo + (hi - lo) * (static_cast<float>(k) / static_cast<float>(steps));
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace vt
