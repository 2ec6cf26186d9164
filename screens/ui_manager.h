#pragma once
// The screen manager: start mode, the level-end panel, and the controls of the screens.
#include "engine/behaviour.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_screens.h"

namespace vt {

class UIManager final : public BehaviourBase<UIManager>, public ScreenModes {
public:
    static UIManager* instance;

    Image* muteButton = nullptr;
    Image* unMuteButton = nullptr;
    SceneObject* playButton = nullptr;
    SceneObject* quitButton = nullptr;
    SceneObject* leaderBoardButton = nullptr;
    SceneObject* levelEndPanel = nullptr;
    SceneObject* introanim = nullptr;
    SceneObject* logo = nullptr;
    TextLabel* quitButtonText = nullptr;  // found under quitButton when created

    UIManager();

    void awake() override;
    void update() override;
    void onDestroy() override;

    void setStartMode() override;
    void setMenuMode(bool v) override;
    void PlayButton(int gametype);
    void ReplayButton();
    void SoundClick();
    void showLeaderBoard();
    void EnableButton();
    void setGameMode() {}
    void quitPressed() {}

    Routine disableButton(SceneObject* b);

private:
    void click();
};

}  // namespace vt
