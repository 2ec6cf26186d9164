#pragma once
// The remote configuration on a desktop: local defaults, a fetch from a source (a URL, or the built-in
// puzzles when none is configured) on a worker thread of its own, activation, and the last activated
// values kept in the data folder so they are in force at the next start before any fetch answers.
//
// Thread rule: fetch() and everything else is called on the main thread. The worker only runs the
// source; its answer is posted to the main-thread queue, and there the status is updated and the
// completion runs. So no value the game reads is ever written by another thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/lifeline.h"
#include "platform/local/remote_source.h"
#include "common/log.h"
#include "platform/main_thread_queue.h"
#include "platform/remote_config.h"

namespace vt {

struct LocalRemoteConfigOptions {
    // Where the last activated values are kept; empty: nowhere.
    std::filesystem::path rememberedFile;
    // Fetches closer together than this are throttled here, without asking the source.
    std::chrono::seconds minimumFetchInterval{30};
    // How long a source that throttles without saying for how long is left alone.
    std::chrono::seconds defaultThrottle{60};
    // The wall clock; tests move it.
    std::function<RemoteConfig::Clock::time_point()> now;
};

class LocalRemoteConfig final : public RemoteConfig {
public:
    // sourceName says in the log where values come from (a URL without its secrets).
    LocalRemoteConfig(RemoteSource source, std::string sourceName, MainThreadQueue& mainThread, Log& log,
                      LocalRemoteConfigOptions options = {});
    // Asks a running transfer to give up and waits for the worker; answers not yet delivered are dropped.
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    void setDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) override;
    RemoteValue getValue(const std::string& key) const override;
    void fetch(std::chrono::seconds cacheExpiration, FetchDone done) override;
    LastFetchStatus lastFetchStatus() const override;
    FetchFailureReason lastFetchFailureReason() const override { return reason_; }
    Clock::time_point throttledEndTime() const override { return throttleEnd_; }
    bool activateFetched() override;

    // Replaces the source, for fetches from now on (the built-in one is swapped for a URL, in tests).
    void setSource(RemoteSource source, std::string sourceName);
    // What a value must pass to be kept: fetched values are checked on the worker before they can be
    // activated, and the values in force (the remembered ones) are checked here, at once; a refused
    // value is dropped with one log line, so what it would replace (a default) stays in force.
    void setValueCheck(RemoteValueCheck check);
    // Blocks until the worker has posted the answer of every fetch started so far. The headless game
    // calls it before each frame's drain, so an answer arrives at the same frame on every run.
    void waitForAnswers();
    // Any thread (the game is closing on a signal): a running transfer gives up, waitForAnswers returns
    // at once from now on, and nothing more is fetched.
    void interrupt();

private:
    struct Job {
        RemoteSource source;
        RemoteValueCheck check;
        std::function<void(FetchAnswer)> deliver;  // guarded; runs on the main thread
    };

    Clock::time_point now() const { return options_.now ? options_.now() : Clock::now(); }
    void loadRemembered();
    void remember(const std::map<std::string, std::string>& values);
    // Drops the values check refuses; one line for each, why.
    static std::vector<std::string> dropRefused(std::map<std::string, std::string>& values, const RemoteValueCheck& check);
    void deliver(FetchAnswer answer, const std::string& sourceName, const FetchDone& done);
    void answerHere(FetchAnswer answer, FetchDone done);
    void work();
    void runJob(Job job);  // on the worker, or on the main thread where there are no threads

    std::string sourceName_;
    MainThreadQueue& mainThread_;
    Log& log_;
    LocalRemoteConfigOptions options_;
    RemoteSource source_;
    RemoteValueCheck check_;  // main thread; each job takes a copy

    // Main thread only.
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    bool fetchedRemember_ = false;
    std::optional<std::map<std::string, std::string>> cached_;  // the last successful answer
    bool cachedRemember_ = false;
    std::optional<Clock::time_point> lastSuccess_;
    std::optional<Clock::time_point> lastRequest_;
    LastFetchStatus last_ = LastFetchStatus::failure;  // no fetch yet: a failure of no reason
    FetchFailureReason reason_ = FetchFailureReason::none;
    Clock::time_point throttleEnd_{};
    int inFlight_ = 0;  // fetches whose completion has not run yet
    Lifeline life_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    int unanswered_ = 0;  // jobs taken or queued whose answer is not posted yet
    std::atomic<bool> stop_{false};
    std::thread worker_;  // started with the first fetch that needs it
    bool noThreads_ = false;  // main thread only: starting the worker failed, jobs run in fetch()
};

}  // namespace vt
