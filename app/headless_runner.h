#pragma once
// Runs the game without a window: fixed 1/60 s frames, input from a script.
#include <csignal>
#include <vector>

#include "app/input_script.h"
#include "engine/scene.h"
#include "engine/scene_stack.h"

namespace vt {

struct HeadlessRun {
    long long maxFrames = 600;
    std::vector<ScriptEvent> script;
    // When given, the run also ends once this is non-zero (a signal handler sets it).
    const volatile std::sig_atomic_t* stop = nullptr;
};

// Returns the number of frames run; stops early when the game asks to end.
long long runHeadless(Scene& scene, const HeadlessRun& run);
// The same on a stack of scenes: the script feeds whichever scene is in front, and the changes the
// scenes ask for are made between frames. Frames count across scenes.
long long runHeadless(SceneStack& stack, const HeadlessRun& run);

}  // namespace vt
