#pragma once
// The help controls of a level in play: undo, restart and hint, with the hint's text, and the
// LevelAssist behaviour they call.
#include "engine/scene.h"

namespace vt {

class LevelAssist;

struct AssistRefs {
    SceneObject* controls = nullptr;
    LevelAssist* assist = nullptr;
};

AssistRefs buildAssistControls(Scene& scene);

}  // namespace vt
