#pragma once
// Where the local remote configuration gets its values: a blocking call that the service runs on its
// worker thread, never on the main thread. It returns what the source answered; the service turns that
// into the fetch status and the completion on the main thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct FetchAnswer {
    enum class Kind { values, throttled, error };
    Kind kind = Kind::error;
    std::map<std::string, std::string> values;  // values: the configuration
    std::chrono::seconds retryAfter{0};         // throttled: how long the source asked us to wait (0: not said)
    std::string problem;                        // throttled, error: what happened, for the log
    std::vector<std::string> refused;           // values: what the value check dropped and why, for the log
    // Activated values are kept for the next start only when this is set: a source that can always answer
    // again (the built-in puzzles) has nothing worth keeping, and a stale day's puzzle would be wrong.
    bool remember = true;

    static FetchAnswer failed(std::string why) {
        FetchAnswer a;
        a.problem = std::move(why);
        return a;
    }
};

// Why a fetched or remembered value is refused (it is then dropped, and what it would replace stays);
// nullopt when it is kept. Runs on the worker thread, or on the main thread for remembered values.
using RemoteValueCheck = std::function<std::optional<std::string>(const std::string& key, const std::string& value)>;

// The longest a source may throttle us for: a longer Retry-After waits this long.
inline constexpr std::chrono::seconds kMaxRetryAfter{24 * 60 * 60};

// Runs on the worker thread. stop becomes true when the service shuts down: a long transfer gives up.
using RemoteSource = std::function<FetchAnswer(const std::atomic<bool>& stop)>;

// The remote document: a JSON object whose every value is a text. Anything else is an error answer
// that names the first fault; nothing of a faulty document is used.
FetchAnswer parseRemoteDocument(std::string_view body);

}  // namespace vt
