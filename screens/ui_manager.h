#pragma once
// The screen manager: start mode, the level-end panel, and the controls of the screens.
#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_screens.h"

namespace vt {

class UIManager final : public BehaviourBase<UIManager>, public ScreenModes {
public:

    // The screens' objects, given by the scene; null once one is destroyed.
    Ref<Image> muteButton;
    Ref<Image> unMuteButton;
    Ref<SceneObject> playButton;
    Ref<SceneObject> quitButton;
    Ref<SceneObject> leaderBoardButton;
    Ref<SceneObject> levelEndPanel;
    Ref<SceneObject> introanim;
    Ref<SceneObject> logo;
    Ref<TextLabel> quitButtonText;  // found under quitButton when created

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

    bool controllerMissing_ = false;  // the missing controller has been logged
};

}  // namespace vt
