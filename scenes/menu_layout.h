#pragma once
// The pages reached from the start screen (level select, statistics) and the row of buttons that
// opens them, which comes and goes with the play button.
#include "engine/object_ref.h"
#include "engine/scene.h"
#include "scenes/screens_layout.h"

namespace vt {

class LevelSelect;
class StatsPage;

struct MenuRefs {
    Ref<SceneObject> menuRow;
    Ref<LevelSelect> levelSelect;
    Ref<StatsPage> stats;
};

MenuRefs buildMenus(Scene& scene, const ScreenRefs& screens);

}  // namespace vt
