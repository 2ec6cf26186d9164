#pragma once
// Remote configuration for tests: values a test puts in place as if fetched, a record of the defaults
// the game set (and whether it set any at all), and fetches that wait until the test answers them.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/remote_config.h"

namespace vt {

class RecordingRemoteConfig final : public RemoteConfig {
public:
    using Defaults = std::vector<std::pair<std::string, std::string>>;

    void setDefaults(const Defaults& given) override;
    RemoteValue getValue(const std::string& key) const override;

    void fetch(std::chrono::seconds cacheExpiration, FetchDone done) override;
    LastFetchStatus lastFetchStatus() const override { return status; }
    FetchFailureReason lastFetchFailureReason() const override { return reason; }
    Clock::time_point throttledEndTime() const override { return throttleEnd; }
    bool activateFetched() override;

    // The values a completed fetch would have activated.
    void setActive(std::map<std::string, std::string> values) { active = std::move(values); }

    // Ends the oldest waiting fetch: values become the fetched ones when the status is success, then
    // its completion runs with outcome. False when no fetch waits.
    bool answerFetch(FetchOutcome outcome, LastFetchStatus status, FetchFailureReason reason = FetchFailureReason::none,
                     std::map<std::string, std::string> values = {});
    size_t waitingFetches() const { return waiting.size(); }

    // Every setDefaults call, in order.
    std::vector<Defaults> defaultsSet;
    // Every key read, in order.
    mutable std::vector<std::string> reads;
    // The cache expiration of every fetch, in order.
    std::vector<std::chrono::seconds> fetches;
    int activations = 0;  // activateFetched calls that found values

    LastFetchStatus status = LastFetchStatus::success;
    FetchFailureReason reason = FetchFailureReason::none;
    Clock::time_point throttleEnd{};

private:
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> active;
    std::optional<std::map<std::string, std::string>> fetched;
    std::vector<FetchDone> waiting;
};

}  // namespace vt
