#pragma once
// The pages reached from the start screen (level select, statistics) and the row of buttons that
// opens them, which comes and goes with the play button.
#include "engine/scene.h"
#include "scenes/screens_layout.h"

namespace vt {

class LevelSelect;
class StatsPage;

struct MenuRefs {
    SceneObject* menuRow = nullptr;
    LevelSelect* levelSelect = nullptr;
    StatsPage* stats = nullptr;
};

MenuRefs buildMenus(Scene& scene, const ScreenRefs& screens);

}  // namespace vt
