#pragma once
// Local stand-ins for the cloud event log, the rate prompt and the ads service on a desktop with
// no network: they keep a record and answer the way the real services answer when offline.
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/rate_prompt.h"

namespace vt {

// Event-log records go to the same analytics file, marked as coming from the event log.
class LocalEventLog final : public EventLog {
public:
    explicit LocalEventLog(Analytics& sink) : sink_(sink) {}
    void logEvent(const std::string& name) override { sink_.record(name, {{"sink", "eventlog"}}); }

private:
    Analytics& sink_;
};

// There is no store to rate the game in: the prompt is logged and closes with no choice made.
class LocalRatePrompt final : public RatePrompt {
public:
    explicit LocalRatePrompt(Log& log) : log_(log) {}
    void show(const RatePromptTexts& texts, std::function<void(std::string)>) override {
        log_.info("rate prompt: " + texts.title + " (no app store on this device)");
    }

private:
    Log& log_;
};

// Without an ads network nothing is ever ready to show.
class LocalAds final : public AdsService {
public:
    explicit LocalAds(Log& log) : log_(log) {}
    void initialize(const std::string&, bool) override { log_.info("ads: no ads network on this device"); }
    bool isReady(const std::string&) const override { return false; }
    bool show(const std::string&) override { return false; }

private:
    Log& log_;
};

}  // namespace vt
