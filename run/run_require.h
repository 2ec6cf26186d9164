#pragma once
// Checked access for the run's behaviours: a missing scene reference (or one whose object is
// gone) is an exception, which ends the hook or step routine it happens in (the engine logs it)
// instead of undefined behaviour.
#include "common/require.h"

namespace vt::run_detail {

template <class P>
auto& need(const P& p, const char* what) {
    return require(p, what);
}

}  // namespace vt::run_detail
