#include "screens/interstitial_behaviour.h"

#include "common/require.h"
#include "common/whole_number.h"
#include "engine/scene.h"
#include "levelmodel/game_config.h"
#include "platform/platform.h"

namespace vt {

interstitialBehaviour::interstitialBehaviour() : gameId(config::kAdsGameId) {
    bindOperation("showAD", &interstitialBehaviour::showAD);
    bindOperation("ShowAd", &interstitialBehaviour::ShowAd);
}

void interstitialBehaviour::awake() { require(service<Platform>().ads, "ads service").initialize(gameId, testMode); }

void interstitialBehaviour::showAD() {
    RemoteConfig& remote = require(service<Platform>().remote, "remote configuration");
    int32_t firstAD = parseWholeNumber(remote.getString("firstAD")).value_or(4);
    int32_t frequencyAD = parseWholeNumber(remote.getString("frequencyAD")).value_or(5);
    // Summed as 64-bit: remote values are outside input and must not overflow.
    float threshold = static_cast<float>(60 * (static_cast<int64_t>(counter) + frequencyAD + firstAD));
    float t = static_cast<float>(scene().realTimeSinceStart());
    if (t - threshold >= 0) doShow();
}

void interstitialBehaviour::doShow() {
    log().info("showing AD...");
    require(service<Platform>().eventLog, "event log").logEvent("ADSHOWN");
    counter += 1;
    start(ShowAdWhenReady());
}

void interstitialBehaviour::ShowAd() { start(ShowAdWhenReady()); }

Routine interstitialBehaviour::ShowAdWhenReady() {
    AdsService& ads = require(service<Platform>().ads, "ads service");
    while (!ads.isReady(placementId)) co_await seconds(0.25);
    ads.show(placementId);
}

}  // namespace vt
