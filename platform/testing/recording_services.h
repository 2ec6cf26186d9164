#pragma once
// Recording versions of the event log, the rate prompt and the ads service.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/event_log.h"
#include "platform/rate_prompt.h"

namespace vt {

class RecordingEventLog final : public EventLog {
public:
    void logEvent(const std::string& name) override { events.push_back(name); }
    std::vector<std::string> events;
};

class RecordingRatePrompt final : public RatePrompt {
public:
    void show(const RatePromptTexts& texts, std::function<void(std::string)> result) override {
        shown.push_back(texts);
        pending.push_back(std::move(result));
    }
    // Answers every prompt still open with the given result text.
    void answerAll(const std::string& result) {
        auto open = std::move(pending);
        pending.clear();
        for (auto& cb : open) cb(result);
    }
    std::vector<RatePromptTexts> shown;
    std::vector<std::function<void(std::string)>> pending;
};

class RecordingAds final : public AdsService {
public:
    void initialize(const std::string& gameId, bool testMode) override {
        initialized.push_back(gameId + (testMode ? " test" : ""));
    }
    bool isReady(const std::string& placementId) const override {
        ++readyChecks;
        return ready && placementId == "video";
    }
    bool show(const std::string& placementId) override {
        shows.push_back(placementId);
        return true;
    }
    bool ready = true;
    mutable int readyChecks = 0;
    std::vector<std::string> initialized;
    std::vector<std::string> shows;
};

}  // namespace vt
