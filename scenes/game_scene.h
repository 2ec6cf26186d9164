#pragma once
// The whole game scene: the board, the piece templates, the screens, the controller and the
// single-instance behaviours around them. Built before the scene is loaded.
#include "engine/object_ref.h"
#include "engine/scene.h"
#include "scenes/assist_layout.h"
#include "scenes/menu_layout.h"
#include "scenes/puzzle_board.h"
#include "scenes/screens_layout.h"

namespace vt {

class GameController;
class UIManager;

struct GameSceneRefs {
    PuzzleBoard board;
    ScreenRefs screens;
    DialogRefs dialogs;
    Ref<GameController> controller;
    Ref<UIManager> ui;
    AssistRefs assist;
    MenuRefs menus;
};

GameSceneRefs buildGameScene(Scene& scene);

// The share sheet's scene components (a text share and a screenshot share) and the game's own ShareImage.
void addShareSheet(Scene& scene);

}  // namespace vt
