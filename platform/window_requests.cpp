#include "platform/window_requests.h"

#include <algorithm>

namespace vt {

std::string DialogRatePrompt::resultOf(Choice choice) {
    switch (choice) {
    case Choice::rateNow: return "2";
    case Choice::later: return "1";
    case Choice::noThanks: return "0";
    case Choice::closed: break;
    }
    return "";
}

void DialogRatePrompt::show(const RatePromptTexts& texts, std::function<void(std::string)> result) {
    waiting_.push_back({texts, std::move(result)});
}

void DialogRatePrompt::answer(Choice choice) {
    if (waiting_.empty()) return;
    // Taken off first: the answer may ask for another prompt.
    Request r = std::move(waiting_.front());
    waiting_.pop_front();
    if (choice == Choice::rateNow) urls_.open(storePage_);
    if (r.result) r.result(resultOf(choice));
}

void HouseAds::initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    readyAt_ = now() + kReadyAfter;
    log_.info("ads: house adverts for game " + gameId + (testMode ? " (test mode)" : ""));
}

bool HouseAds::isReady(const std::string& placementId) const {
    return initialized_ && placementId == kPlacement && !showing_ && now() >= readyAt_;
}

bool HouseAds::show(const std::string& placementId) {
    if (!isReady(placementId)) return false;
    showing_ = Showing{placementId, shown_++ % 2, now()};
    log_.info("ads: showing a house advert on \"" + placementId + "\"");
    return true;
}

double HouseAds::countdownLeft() const {
    if (!showing_) return 0;
    return std::max(0.0, showing_->startedAt + kCountdown - now());
}

bool HouseAds::close() {
    if (!showing_ || countdownLeft() > 0) return false;
    showing_.reset();
    readyAt_ = now() + kReadyAfter;
    log_.info("ads: advert closed");
    return true;
}

}  // namespace vt
