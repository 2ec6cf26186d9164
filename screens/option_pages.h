#pragma once
// The help page (the rules in a few short steps, each with a small picture that plays it out) and
// the settings page (volume, fullscreen, reduced motion, colour-blind-safe colours, and a reset of
// progress behind a confirmation), both opened from the start screen.
#include <vector>

#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_screens.h"

namespace vt {

class HelpPage final : public BehaviourBase<HelpPage>, public Overlay {
public:
    // A part of a picture that moves while the page is open: it glides from `from` to `to` (reference
    // offsets) and stays there, or, with `returns`, goes, holds and comes back as a refused piece does.
    struct Motion {
        Ref<Image> image;
        Vec2 from{0.0f};
        Vec2 to{0.0f};
        bool returns = false;
    };
    // A part shown only in a window of each play-through (fractions of the period): a mark of a
    // refusal, a lit hint.
    struct Blink {
        Ref<Widget> widget;
        float from = 0.0f;
        float to = 1.0f;
    };

    Ref<SceneObject> panel;
    std::vector<Ref<SceneObject>> pictures;  // one per step, in reading order
    std::vector<Motion> motions;
    std::vector<Blink> blinks;
    float period = 2.6f;  // one play-through of every picture, in seconds
    int plays = 4;        // then they hold their last pose: a page left open costs nothing

    void awake() override;
    void update() override;
    void onDestroy() override;
    void open();
    void closeOverlay() override;

    // Where every picture stands at this fraction of a play-through (0 to 1).
    void pose(float phase);
    // The pose the pictures hold when they do not move (reduced motion, or after the last play):
    // each moving part at its goal, a refused piece over the place that refuses it.
    static constexpr float kRestPhase = 0.5f;

private:
    double openedAt_ = 0;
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
