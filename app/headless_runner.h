#pragma once
// Runs the game without a window: fixed 1/60 s frames, input from a script.
#include <vector>

#include "app/input_script.h"
#include "engine/scene.h"

namespace vt {

struct HeadlessRun {
    long long maxFrames = 600;
    std::vector<ScriptEvent> script;
};

// Returns the number of frames run; stops early when the game asks to end.
long long runHeadless(Scene& scene, const HeadlessRun& run);

}  // namespace vt
