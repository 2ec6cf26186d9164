#pragma once
// The modal parts of the window: the rate-app dialog and the full-screen house advert. Each shows what
// the platform asks for (platform/window_requests.h) and hands the player's answer back. While one is
// up it takes the pointer (a blocker covers the screen) and the back key, so play waits under it.
//
// Their objects are made before the game controller, so they see the back key first in a frame.
#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "platform/window_requests.h"

namespace vt {

class RateDialog final : public BehaviourBase<RateDialog> {
public:
    SceneObject* panel = nullptr;  // shown while a prompt is open
    TextLabel* title = nullptr;
    TextLabel* message = nullptr;
    TextLabel* positive = nullptr;  // the three buttons' captions
    TextLabel* neutral = nullptr;
    TextLabel* negative = nullptr;

    void update() override;
    void choose(DialogRatePrompt::Choice choice);
    bool showing() const;

private:
    DialogRatePrompt* prompt() const;
};

class AdvertOverlay final : public BehaviourBase<AdvertOverlay> {
public:
    SceneObject* panel = nullptr;        // shown while an advert is
    TextLabel* headline = nullptr;
    TextLabel* line = nullptr;
    TextLabel* countdown = nullptr;      // "Close in 5", then empty
    SceneObject* closeButton = nullptr;  // shown once the advert may be closed

    void update() override;
    void closeAdvert();
    bool showing() const;

private:
    HouseAds* ads() const;
    int shownAdvert_ = -1;
};

}  // namespace vt
