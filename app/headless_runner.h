#pragma once
// Runs the game without a window: fixed 1/60 s frames, input from a script.
#include <csignal>
#include <vector>

#include "app/input_script.h"
#include "engine/scene.h"

namespace vt {

struct HeadlessRun {
    long long maxFrames = 600;
    std::vector<ScriptEvent> script;
    // When given, the run also ends once this is non-zero (a signal handler sets it).
    const volatile std::sig_atomic_t* stop = nullptr;
};

// Returns the number of frames run; stops early when the game asks to end.
long long runHeadless(Scene& scene, const HeadlessRun& run);

}  // namespace vt
