#include "platform/testing/recording_remote_config.h"

namespace vt {

void RecordingRemoteConfig::setDefaults(const Defaults& given) {
    defaultsSet.push_back(given);
    defaults.clear();
    for (const auto& [key, value] : given) defaults[key] = value;
}

RemoteValue RecordingRemoteConfig::getValue(const std::string& key) const {
    reads.push_back(key);
    if (auto it = active.find(key); it != active.end()) return {it->second, ValueSource::remote};
    if (auto it = defaults.find(key); it != defaults.end()) return {it->second, ValueSource::defaults};
    return {};
}

void RecordingRemoteConfig::fetch(std::chrono::seconds cacheExpiration, FetchDone done) {
    fetches.push_back(cacheExpiration);
    waiting.push_back(std::move(done));
}

bool RecordingRemoteConfig::activateFetched() {
    if (!fetched) return false;
    active = std::move(*fetched);
    fetched.reset();
    ++activations;
    return true;
}

bool RecordingRemoteConfig::answerFetch(FetchOutcome outcome, LastFetchStatus newStatus, FetchFailureReason newReason,
                                        std::map<std::string, std::string> values) {
    if (waiting.empty()) return false;
    FetchDone done = std::move(waiting.front());
    waiting.erase(waiting.begin());
    status = newStatus;
    reason = newReason;
    if (newStatus == LastFetchStatus::success) fetched = std::move(values);
    if (done) done(outcome);
    return true;
}

}  // namespace vt
