#pragma once
// Checked access for the run's behaviours: a missing scene reference is an exception, which ends
// the hook or step routine it happens in (the engine logs it) instead of undefined behaviour.
#include <stdexcept>
#include <string>

namespace vt::run_detail {

template <class T>
T& need(T* p, const char* what) {
    if (!p) throw std::runtime_error(std::string("missing ") + what);
    return *p;
}

}  // namespace vt::run_detail
