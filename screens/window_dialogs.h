#pragma once
// The modal parts of the window: the rate-app dialog and the full-screen house advert. Each shows what
// the platform asks for (platform/window_requests.h) and hands the player's answer back. While one is
// up it takes the pointer (a blocker covers the screen) and the back key, so play waits under it.
//
// Their objects are made before the game controller, so they see the back key first in a frame.
#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/widgets.h"
#include "platform/window_requests.h"

namespace vt {

class RateDialog final : public BehaviourBase<RateDialog> {
public:
    Ref<SceneObject> panel;  // shown while a prompt is open
    Ref<TextLabel> title;
    Ref<TextLabel> message;
    Ref<TextLabel> positive;  // the three buttons' captions
    Ref<TextLabel> neutral;
    Ref<TextLabel> negative;

    void update() override;
    void choose(DialogRatePrompt::Choice choice);
    bool showing() const;

private:
    DialogRatePrompt* prompt() const;
};

class AdvertOverlay final : public BehaviourBase<AdvertOverlay> {
public:
    Ref<SceneObject> panel;        // shown while an advert is
    Ref<TextLabel> headline;
    Ref<TextLabel> line;
    Ref<TextLabel> countdown;      // "Close in 5", then empty
    Ref<SceneObject> closeButton;  // shown once the advert may be closed

    void update() override;
    void closeAdvert();
    bool showing() const;

private:
    HouseAds* ads() const;
    int shownAdvert_ = -1;
};

}  // namespace vt
