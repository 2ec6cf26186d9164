#include "platform/local/local_remote_config.h"

#include <algorithm>
#include <system_error>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/local/atomic_file.h"

namespace vt {

LocalRemoteConfig::LocalRemoteConfig(RemoteSource source, std::string sourceName, MainThreadQueue& mainThread,
                                     Log& log, LocalRemoteConfigOptions options)
    : sourceName_(std::move(sourceName)),
      mainThread_(mainThread),
      log_(log),
      options_(std::move(options)),
      source_(std::move(source)) {
    loadRemembered();
}

LocalRemoteConfig::~LocalRemoteConfig() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LocalRemoteConfig::setSource(RemoteSource source, std::string sourceName) {
    source_ = std::move(source);
    sourceName_ = std::move(sourceName);
}

void LocalRemoteConfig::setValueCheck(RemoteValueCheck check) {
    check_ = std::move(check);
    std::vector<std::string> refused = dropRefused(active_, check_);
    for (const std::string& line : refused) log_.error("remote configuration: remembered " + line);
    // Kept without them, so the next start does not meet them again.
    if (!refused.empty()) remember(active_);
}

std::vector<std::string> LocalRemoteConfig::dropRefused(std::map<std::string, std::string>& values,
                                                        const RemoteValueCheck& check) {
    std::vector<std::string> lines;
    if (!check) return lines;
    for (auto it = values.begin(); it != values.end();) {
        std::optional<std::string> why;
        try {
            why = check(it->first, it->second);
        } catch (const std::exception& e) {
            why = std::string("its check failed: ") + e.what();
        }
        if (!why) {
            ++it;
            continue;
        }
        lines.push_back("value of \"" + it->first + "\" refused (" + *why + "); what it would replace stays in force");
        it = values.erase(it);
    }
    return lines;
}

// ---- values ---------------------------------------------------------------------------------

void LocalRemoteConfig::setDefaults(const std::vector<std::pair<std::string, std::string>>& given) {
    defaults_.clear();
    for (const auto& [key, value] : given) defaults_[key] = value;
}

RemoteValue LocalRemoteConfig::getValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::defaults};
    return {};
}

bool LocalRemoteConfig::activateFetched() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    fetched_.reset();
    if (fetchedRemember_) remember(active_);
    return true;
}

// ---- remembered values ----------------------------------------------------------------------

void LocalRemoteConfig::loadRemembered() {
    const std::filesystem::path& file = options_.rememberedFile;
    if (file.empty()) return;
    std::string readError;
    std::optional<std::string> text = readWholeFile(file, readError);
    if (!text && readError.empty()) return;  // nothing activated yet
    std::string fault;
    std::map<std::string, std::string> values;
    if (!text) {
        fault = "cannot be read (" + readError + ")";
    } else {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
            fault = "is not a remembered configuration";
        } else {
            for (const auto& [key, value] : doc["values"].items()) {
                if (!value.is_string()) {
                    fault = "holds a value of \"" + key + "\" that is not a text";
                    break;
                }
                values[key] = value.get<std::string>();
            }
        }
    }
    if (fault.empty()) {
        active_ = std::move(values);
        log_.info("remote configuration: " + std::to_string(active_.size()) + " remembered values in force");
        return;
    }
    std::filesystem::path aside = moveAside(file);
    log_.error("remote configuration file " + file.string() + " " + fault + "; " +
               (aside.empty() ? std::string("it could not be moved aside") : "moved aside to " + aside.string()) +
               "; the defaults are in force until a fetch is activated");
}

void LocalRemoteConfig::remember(const std::map<std::string, std::string>& values) {
    if (options_.rememberedFile.empty()) return;
    nlohmann::json doc = {{"activated", localDateTimeText(now())}, {"values", values}};
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto error = writeFileAtomically(options_.rememberedFile, text, S_IRUSR | S_IWUSR))
        log_.error("remote configuration not remembered (" + *error + "); the values stay in force for this run");
}

// ---- fetching -------------------------------------------------------------------------------

LastFetchStatus LocalRemoteConfig::lastFetchStatus() const {
    return inFlight_ > 0 ? LastFetchStatus::pending : last_;
}

void LocalRemoteConfig::fetch(std::chrono::seconds cacheExpiration, FetchDone done) {
    ++inFlight_;
    const Clock::time_point t = now();
    if (cacheExpiration.count() > 0 && cached_ && lastSuccess_ && t - *lastSuccess_ < cacheExpiration) {
        FetchAnswer cached;
        cached.kind = FetchAnswer::Kind::values;
        cached.values = *cached_;
        cached.remember = cachedRemember_;
        answerHere(std::move(cached), std::move(done));
        return;
    }
    if (t < throttleEnd_) {
        FetchAnswer refused;
        refused.kind = FetchAnswer::Kind::throttled;
        refused.problem = "fetching is throttled";
        refused.retryAfter = std::chrono::duration_cast<std::chrono::seconds>(throttleEnd_ - t);
        answerHere(std::move(refused), std::move(done));
        return;
    }
    if (lastRequest_ && t - *lastRequest_ < options_.minimumFetchInterval) {
        FetchAnswer refused;
        refused.kind = FetchAnswer::Kind::throttled;
        refused.problem = "the last fetch was less than " + std::to_string(options_.minimumFetchInterval.count()) +
                          " s ago";
        refused.retryAfter = std::chrono::duration_cast<std::chrono::seconds>(*lastRequest_ +
                                                                             options_.minimumFetchInterval - t);
        answerHere(std::move(refused), std::move(done));
        return;
    }
    lastRequest_ = t;
    Job job;
    job.source = source_;
    job.check = check_;
    job.deliver = life_.guard([this, name = sourceName_, done = std::move(done)](FetchAnswer answer) {
        deliver(std::move(answer), name, done);
    });
    std::optional<Job> here;  // the job to run on this thread, without a worker
    {
        std::lock_guard lock(mutex_);
        ++unanswered_;
        if (!worker_.joinable() && !noThreads_) {
            try {
                worker_ = std::thread([this] { work(); });
            } catch (const std::system_error&) {
                // A platform without threads (the web build's page): the source runs here, and its
                // answer still arrives through the queue, at the start of a frame.
                noThreads_ = true;
            }
        }
        if (noThreads_)
            here = std::move(job);
        else
            jobs_.push_back(std::move(job));
    }
    if (here) {
        runJob(std::move(*here));
        return;
    }
    wake_.notify_one();
}

// An answer given without the worker still arrives like every other: at the start of a frame.
void LocalRemoteConfig::answerHere(FetchAnswer answer, FetchDone done) {
    mainThread_.post(life_.guard([this, answer = std::move(answer), done = std::move(done)]() mutable {
        deliver(std::move(answer), sourceName_, done);
    }));
}

void LocalRemoteConfig::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        runJob(std::move(job));
    }
}

void LocalRemoteConfig::runJob(Job job) {
    FetchAnswer answer;
    try {
        answer = job.source ? job.source(stop_) : FetchAnswer::failed("no source is configured");
        if (answer.kind == FetchAnswer::Kind::values) answer.refused = dropRefused(answer.values, job.check);
    } catch (const std::exception& e) {
        answer = FetchAnswer::failed(e.what());
    }
    mainThread_.post([deliver = std::move(job.deliver), answer = std::move(answer)]() mutable {
        deliver(std::move(answer));
    });
    {
        std::lock_guard lock(mutex_);
        --unanswered_;
    }
    idle_.notify_all();
}

void LocalRemoteConfig::interrupt() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
}

void LocalRemoteConfig::waitForAnswers() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return unanswered_ == 0 || stop_; });
}

void LocalRemoteConfig::deliver(FetchAnswer answer, const std::string& sourceName, const FetchDone& done) {
    --inFlight_;
    FetchOutcome outcome = FetchOutcome::faulted;
    switch (answer.kind) {
    case FetchAnswer::Kind::values:
        log_.info("remote configuration: " + std::to_string(answer.values.size()) + " values fetched from " +
                  sourceName);
        for (const std::string& line : answer.refused) log_.error("remote configuration: fetched " + line);
        cached_ = answer.values;
        cachedRemember_ = answer.remember;
        fetched_ = std::move(answer.values);
        fetchedRemember_ = answer.remember;
        lastSuccess_ = now();
        last_ = LastFetchStatus::success;
        reason_ = FetchFailureReason::none;
        outcome = FetchOutcome::completed;
        break;
    case FetchAnswer::Kind::throttled: {
        // Clamped before the sum: a time point of a source's huge wait would overflow.
        std::chrono::seconds wait = answer.retryAfter.count() > 0 ? std::min(answer.retryAfter, kMaxRetryAfter)
                                                                  : options_.defaultThrottle;
        Clock::time_point end = now() + wait;
        if (end > throttleEnd_) throttleEnd_ = end;
        last_ = LastFetchStatus::failure;
        reason_ = FetchFailureReason::throttled;
        log_.error("remote configuration: " + answer.problem + "; no fetch from " + sourceName + " until " +
                   localDateTimeText(throttleEnd_));
        break;
    }
    case FetchAnswer::Kind::error:
        last_ = LastFetchStatus::failure;
        reason_ = FetchFailureReason::error;
        log_.error("remote configuration: fetch from " + sourceName + " failed: " + answer.problem);
        break;
    }
    if (done) done(outcome);
}

}  // namespace vt
