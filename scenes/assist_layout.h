#pragma once
// The help controls of a level in play: undo, restart and hint, with the hint's text, and the
// LevelAssist behaviour they call.
#include "engine/object_ref.h"
#include "engine/scene.h"

namespace vt {

class LevelAssist;

struct AssistRefs {
    Ref<SceneObject> controls;
    Ref<LevelAssist> assist;
};

AssistRefs buildAssistControls(Scene& scene);

}  // namespace vt
