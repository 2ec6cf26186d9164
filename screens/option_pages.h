#pragma once
// The help page (the rules in a few lines) and the settings page (volume, fullscreen, reduced
// motion, colour-blind-safe colours, and a reset of progress behind a confirmation), both opened
// from the start screen.
#include "engine/behaviour.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_screens.h"

namespace vt {

class HelpPage final : public BehaviourBase<HelpPage>, public Overlay {
public:
    SceneObject* panel = nullptr;

    void awake() override;
    void onDestroy() override;
    void open();
    void closeOverlay() override;
};

class SettingsPage final : public BehaviourBase<SettingsPage>, public Overlay {
public:
    SceneObject* panel = nullptr;
    SceneObject* confirmPanel = nullptr;  // "erase your progress?" over the page
    TextLabel* volumeValue = nullptr;
    TextLabel* fullscreenValue = nullptr;
    TextLabel* motionValue = nullptr;
    TextLabel* coloursValue = nullptr;
    TextLabel* resetDone = nullptr;       // shown after a reset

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
