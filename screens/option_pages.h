#pragma once
// The help page (the rules in a few lines) and the settings page (volume, fullscreen, reduced
// motion, colour-blind-safe colours, and a reset of progress behind a confirmation), both opened
// from the start screen.
#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_screens.h"

namespace vt {

class HelpPage final : public BehaviourBase<HelpPage>, public Overlay {
public:
    Ref<SceneObject> panel;

    void awake() override;
    void onDestroy() override;
    void open();
    void closeOverlay() override;
};

class SettingsPage final : public BehaviourBase<SettingsPage>, public Overlay {
public:
    Ref<SceneObject> panel;
    Ref<SceneObject> confirmPanel;  // "erase your progress?" over the page
    Ref<TextLabel> volumeValue;
    Ref<Button> volumeDown;  // greyed at no sound
    Ref<Button> volumeUp;    // greyed at the loudest
    Ref<TextLabel> fullscreenValue;
    Ref<TextLabel> motionValue;
    Ref<TextLabel> coloursValue;
    Ref<TextLabel> resetDone;       // shown after a reset

    void awake() override;
    void onDestroy() override;
    void open();
    // With the confirmation open, the back key closes only that.
    void closeOverlay() override;

    void changeVolume(int delta);
    void toggleFullscreen();
    void toggleMotion();
    void toggleColours();
    void askReset();
    void confirmReset(bool erase);

    void refresh();
};

}  // namespace vt
