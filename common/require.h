#pragma once
// Checked access for game code: a missing scene object or receiver is an exception, which ends
// the step routine it happens in (the engine logs it) instead of undefined behaviour.
#include <stdexcept>
#include <string>

namespace vt {

template <class T>
T& require(T* p, const char* what) {
    if (!p) throw std::runtime_error(std::string("missing ") + what);
    return *p;
}

}  // namespace vt
