#pragma once
// The widgets of the screens: start screen, play controls, level label, level-end panel.
// Layout is in reference pixels of a 540 x 960 portrait screen (see engine/widgets.h).
#include <functional>

#include "engine/object_ref.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

class GameController;
class UIManager;

struct ScreenRefs {
    Ref<SceneObject> logo;
    Ref<SceneObject> introanim;
    Ref<SceneObject> playButton;   // the numbered level; the daily and weekly buttons are its children
    Ref<SceneObject> quitButton;
    Ref<SceneObject> leaderBoardButton;
    Ref<SceneObject> soundButton;
    Ref<Image> muteButton;
    Ref<Image> unMuteButton;
    Ref<SceneObject> levelEndPanel;
    Ref<TextLabel> levelnumber;
    Ref<TextLabel> unavailableNotice;
};

class RateDialog;
class AdvertOverlay;

struct DialogRefs {
    Ref<RateDialog> rate;
    Ref<AdvertOverlay> advert;
};

// The rate-app dialog and the house advert, over everything else; hidden until the platform asks.
DialogRefs buildDialogs(Scene& scene);

// Creates the widgets and binds the controls to the screen manager and the controller, which are
// reached through their instances when pressed.
ScreenRefs buildScreens(Scene& scene);

// The RUN button of the start screen (hidden with the play controls during a level): onRun opens
// the ground-strip run.
SceneObject& addRunButton(Scene& scene, const ScreenRefs& screens, std::function<void()> onRun);

}  // namespace vt
