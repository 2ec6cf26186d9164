#pragma once
// The steps of the help page: each a small picture drawn from flat squares (a strip of the board,
// a piece, a button) beside one short line, top to bottom under the page's title.
#include "engine/scene.h"

namespace vt {

class HelpPage;

void buildHelpSteps(Scene& scene, SceneObject& panel, HelpPage& help, int layer);

}  // namespace vt
