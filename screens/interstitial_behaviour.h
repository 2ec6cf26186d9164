#pragma once
// Paces full-screen adverts: at each level start an advert is requested once the application
// has run past a threshold that moves one minute later with every advert.
#include <string>

#include "engine/behaviour.h"
#include "levelplay/level_screens.h"

namespace vt {

class interstitialBehaviour final : public BehaviourBase<interstitialBehaviour>, public AdPacing {
public:
    int32_t counter = 0;  // adverts requested in this run
    std::string gameId;
    bool testMode = false;
    std::string placementId = "video";

    interstitialBehaviour();

    void awake() override;
    void showAD() override;
    void doShow();
    void ShowAd();
    Routine ShowAdWhenReady();
};

}  // namespace vt
