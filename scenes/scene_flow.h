#pragma once
// The game's scenes on one stack: the puzzle at the bottom for the whole session; RUN on its start
// screen puts a fresh run in front, the run's BACK (or the back key) returns to the puzzle as it was
// left, and RETRY replaces the run with a fresh one.
#include <functional>

#include "engine/scene_stack.h"

namespace vt {

// Builds the puzzle scene (and, with startInRun, a run in front of it) on an empty stack. addToPuzzle
// adds what the platform draws over the puzzle (a service's own screen), before the scene is loaded.
void startScenes(SceneStack& stack, bool startInRun = false, const std::function<void(Scene&)>& addToPuzzle = {});

// What RUN does: a fresh run in front of whatever is in front now (done by the stack's next apply).
void enterRun(SceneStack& stack);

}  // namespace vt
