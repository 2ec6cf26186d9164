#pragma once
// Platform facilities that a desktop shows inside the game's own window: the rate-app prompt and the
// house adverts. The platform keeps the request; a behaviour of the scene (screens/) draws it and hands
// the player's answer back here, on the main thread.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/ads.h"
#include "common/log.h"
#include "platform/rate_prompt.h"
#include "platform/url_opener.h"

namespace vt {

// The rate-app prompt as a dialog of the window. Prompts asked while one is open wait their turn.
class DialogRatePrompt final : public RatePrompt {
public:
    enum class Choice { rateNow, later, noThanks, closed };
    // The result text each answer gives: "2" for a player who rated, "1" later, "0" no, "" closed
    // without a choice (the back key).
    static std::string resultOf(Choice choice);

    DialogRatePrompt(UrlOpener& urls, std::string storePageUrl) : urls_(urls), storePage_(std::move(storePageUrl)) {}

    void show(const RatePromptTexts& texts, std::function<void(std::string)> result) override;
    // The prompt on screen, if any.
    const RatePromptTexts* open() const { return waiting_.empty() ? nullptr : &waiting_.front().texts; }
    // Closes the open prompt with the player's choice; "Rate Now" first opens the store page.
    void answer(Choice choice);

private:
    struct Request {
        RatePromptTexts texts;
        std::function<void(std::string)> result;
    };
    UrlOpener& urls_;
    std::string storePage_;
    std::deque<Request> waiting_;
};

// A local ads service with house adverts (the game's own, drawn by the window). The one placement
// becomes ready kReadyAfter seconds after initialisation and again after each showing has closed. A
// showing lasts until it is closed; the window offers the close button after kCountdown seconds, and
// without a window (closesItself) it closes on its own then.
class HouseAds final : public AdsService {
public:
    static constexpr double kReadyAfter = 3.0;
    static constexpr double kCountdown = 5.0;
    static constexpr const char* kPlacement = "video";

    struct Showing {
        std::string placementId;
        int advert = 0;          // which house advert: 0 the daily puzzle, 1 the game itself, in turn
        double startedAt = 0;    // clock seconds
    };

    // clock: seconds since the start, the same clock the game's pacing reads.
    HouseAds(Log& log, std::function<double()> clock, bool closesItself)
        : log_(log), clock_(std::move(clock)), closesItself_(closesItself) {}

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placementId) const override;
    bool show(const std::string& placementId) override;

    const std::optional<Showing>& showing() const { return showing_; }
    // Seconds left before the showing may be closed (0 once it may).
    double countdownLeft() const;
    bool closesItself() const { return closesItself_; }
    // Ends the showing (the close button, or the countdown when closesItself); ignored during the countdown.
    bool close();
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void setClosesItself(bool closes) { closesItself_ = closes; }

private:
    double now() const { return clock_ ? clock_() : 0.0; }

    Log& log_;
    std::function<double()> clock_;
    bool closesItself_;
    bool initialized_ = false;
    double readyAt_ = 0;
    int shown_ = 0;
    std::optional<Showing> showing_;
};

}  // namespace vt
