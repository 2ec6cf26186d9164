#pragma once
// Name order that people expect from numbered files: level2 before level10.
#include <string_view>

namespace vt {

// Compares runs of digits by their numeric value and everything else byte by byte. Names that differ
// only in leading zeros ("level01", "level1") fall back to plain byte order, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace vt
