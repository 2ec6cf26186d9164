#pragma once
// Counters the game keeps in stored settings (games played, levels, daily and weekly wins). A
// settings file may hold any int32, so one more than the largest stays the largest instead of
// overflowing.
#include <cstdint>
#include <limits>

namespace vt {

constexpr int32_t countOneMore(int32_t n) { return n == std::numeric_limits<int32_t>::max() ? n : n + 1; }

}  // namespace vt
