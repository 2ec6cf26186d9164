#pragma once
// Checked access for game code: a missing scene object or receiver is an exception, which ends
// the step routine it happens in (the engine logs it) instead of undefined behaviour. Takes a raw
// pointer or anything that reads as one (a reference that turns null when its object goes).
#include <stdexcept>
#include <string>

namespace vt {

template <class P>
auto& require(const P& p, const char* what) {
    if (!p) throw std::runtime_error(std::string("missing ") + what);
    return *p;
}

}  // namespace vt
