#include "screens/interstitial_behaviour.h"

#include <cctype>
#include <charconv>

#include "engine/scene.h"
#include "levelplay/game_config.h"
#include "levelplay/require.h"

namespace vt {

interstitialBehaviour::interstitialBehaviour() : gameId(config::kAdsGameId) {
    bindOperation("showAD", &interstitialBehaviour::showAD);
    bindOperation("ShowAd", &interstitialBehaviour::ShowAd);
}

int32_t parseWholeOr(const std::string& text, int32_t fallback) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b < e && text[b] == '+') ++b;  // from_chars takes '-' but not '+'
    if (b == e) return fallback;
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    if (ec != std::errc() || ptr != text.data() + e) return fallback;
    return v;
}

void interstitialBehaviour::awake() { require(platform().ads, "ads service").initialize(gameId, testMode); }

void interstitialBehaviour::showAD() {
    RemoteConfig& remote = require(platform().remote, "remote configuration");
    int32_t firstAD = parseWholeOr(remote.getString("firstAD"), 4);
    int32_t frequencyAD = parseWholeOr(remote.getString("frequencyAD"), 5);
    // Summed as 64-bit: remote values are outside input and must not overflow.
    float threshold = static_cast<float>(60 * (static_cast<int64_t>(counter) + frequencyAD + firstAD));
    float t = static_cast<float>(scene().realTimeSinceStart());
    if (t - threshold >= 0) doShow();
}

void interstitialBehaviour::doShow() {
    log().info("showing AD...");
    require(platform().eventLog, "event log").logEvent("ADSHOWN");
    counter += 1;
    start(ShowAdWhenReady());
}

void interstitialBehaviour::ShowAd() { start(ShowAdWhenReady()); }

Routine interstitialBehaviour::ShowAdWhenReady() {
    AdsService& ads = require(platform().ads, "ads service");
    while (!ads.isReady(placementId)) co_await seconds(0.25);
    ads.show(placementId);
}

}  // namespace vt
