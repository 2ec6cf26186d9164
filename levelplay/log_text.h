#pragma once
// How the level play's log lines spell values: booleans as "True" and "False", doubles as they
// print by default (up to 15 significant digits, no trailing zeros).
#include <cstdio>
#include <string>

namespace vt {

inline std::string trueFalse(bool b) { return b ? "True" : "False"; }

inline std::string formatDouble(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace vt
