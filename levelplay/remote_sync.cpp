#include "levelplay/remote_sync.h"

#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/require.h"
#include "engine/scene.h"
#include "levelmodel/level_numbers.h"
#include "levelplay/log_text.h"
#include "platform/platform.h"

namespace vt {

void onFetchComplete(RemoteConfig& remote, Log& log, FetchOutcome outcome) {
    switch (outcome) {
    case FetchOutcome::canceled: log.info("Fetch canceled."); break;
    case FetchOutcome::faulted: log.info("Fetch encountered an error."); break;
    case FetchOutcome::completed: log.info("Fetch completed successfully!"); break;
    }
    switch (remote.lastFetchStatus()) {
    case LastFetchStatus::pending: log.info("Latest Fetch call still pending."); break;
    case LastFetchStatus::failure:
        if (remote.lastFetchFailureReason() == FetchFailureReason::throttled)
            log.info("Fetch throttled until " + localDateTimeText(remote.throttledEndTime()));
        else if (remote.lastFetchFailureReason() == FetchFailureReason::error)
            log.info("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::success:
        remote.activateFetched();
        log.info("Remote data loaded and ready.");
        break;
    }
}

void RemoteSync::begin() { start(synch()); }

void RemoteSync::startScreenReturned() {
    if (begun_ || retried_) return;
    retried_ = true;
    start(synch());
}

Routine RemoteSync::synch() {
    if (!retried_) co_await seconds(1);
    begun_ = true;
    std::vector<std::pair<std::string, std::string>> defaults;
    for (NamedText& t : require(service<Platform>().resources, "resources").list("Levels"))
        defaults.emplace_back(t.name, std::move(t.text));
    defaults.emplace_back(levels::remoteKey(levels::kDaily), "");
    defaults.emplace_back(levels::remoteKey(levels::kWeekly), "");
    defaults.emplace_back("firstAD", "8");
    defaults.emplace_back("frequencyAD", "12");
    std::set<std::string> seen;
    for (auto& [key, value] : defaults)
        if (!seen.insert(key).second) throw std::runtime_error("remote default " + key + " is given twice");
    RemoteConfig& remote = require(service<Platform>().remote, "remote configuration");
    remote.setDefaults(defaults);
    // The completion touches only the service and the log, which outlive the scene; the service
    // delivers it on the main thread.
    Log* logp = &log();
    remote.fetch(std::chrono::seconds(0), [remotep = &remote, logp](FetchOutcome outcome) {
        onFetchComplete(*remotep, *logp, outcome);
    });

    GamesService& games = require(service<Platform>().games, "games service");
    for (;;) {
        if (games.isActive() && games.isSignedIn()) {
            games.loadAchievements(whileAlive([this](std::vector<AchievementRecord> list) {
                ProcessLoadedAchievements(std::move(list));
            }));
            co_return;
        }
        co_await pollAgain();
    }
}

void RemoteSync::ProcessLoadedAchievements(std::vector<AchievementRecord> list) {
    achievements.clear();
    if (list.empty()) {
        log().info("Error: no achievements found");
        return;
    }
    log().info("got " + std::to_string(list.size()) + " achievements");
    achievements = std::move(list);
    for (const AchievementRecord& a : achievements)
        log().info("Achievement " + a.id + " " + formatDouble(a.percentCompleted) + "% is completed:" +
                   trueFalse(a.completed));
}

}  // namespace vt
