#pragma once
// Remote configuration: values as text, with local defaults. A fetch brings fresh values from the
// configuration's source; they are only read once activated, so a level never sees half of an answer.
//
// Every completion runs on the main thread at the start of a frame (the service hands it over), so
// a completion may read the service, activate and write the log like any other game code.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vt {

// How a fetch task ended.
enum class FetchOutcome { completed, faulted, canceled };

// The service's view of its last fetch. pending: a fetch is still under way.
enum class LastFetchStatus { success, failure, pending };

// Why the last fetch failed: throttled (too soon after the last one, or the server said so), error (no
// answer, or an answer that is not a configuration), or none of these.
enum class FetchFailureReason { none, throttled, error };

// Where a value comes from: nowhere (empty), the local defaults, or an activated fetch.
enum class ValueSource { none, defaults, remote };

struct RemoteValue {
    std::string text;
    ValueSource source = ValueSource::none;
};

class RemoteConfig {
public:
    using Clock = std::chrono::system_clock;
    using FetchDone = std::function<void(FetchOutcome)>;

    virtual ~RemoteConfig() = default;
    // Reading a key without an active value gives its default from then on.
    virtual void setDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) = 0;
    // The active value, else the default, else empty.
    virtual std::string getString(const std::string& key) const { return getValue(key).text; }
    virtual RemoteValue getValue(const std::string& key) const = 0;

    // Asks for fresh values. A cache expiration of zero always asks the source; a longer one answers from
    // the last successful fetch while it is younger than that. done runs later, on the main thread.
    virtual void fetch(std::chrono::seconds cacheExpiration, FetchDone done) = 0;
    virtual LastFetchStatus lastFetchStatus() const = 0;
    virtual FetchFailureReason lastFetchFailureReason() const = 0;
    // Until when fetches are refused; meaningful after a throttled failure.
    virtual Clock::time_point throttledEndTime() const = 0;
    // Makes the fetched values the ones reading returns (all of them: keys the fetch did not bring fall
    // back to their defaults). False when there was nothing fetched to activate.
    virtual bool activateFetched() = 0;
};

// A time as the log shows it: local date and time, "2026-12-23 14:05:00".
std::string localDateTimeText(RemoteConfig::Clock::time_point t);

}  // namespace vt
