#include "platform/local/local_games_service.h"

#include <utility>

namespace vt {

LocalGamesService::LocalGamesService(Log& logTo) : log(logTo) {}

void LocalGamesService::incrementEvent(const std::string&, uint32_t) {}

void LocalGamesService::reportProgress(const std::string&, double, Done done) {
    if (done) pending.push_back([done = std::move(done)] { done(false); });
}

void LocalGamesService::reportScore(int64_t, const std::string&, Done done) {
    if (done) pending.push_back([done = std::move(done)] { done(false); });
}

void LocalGamesService::loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) {
    if (done) pending.push_back([done = std::move(done)] { done({}); });
}

void LocalGamesService::showLeaderboard() { log.info("leaderboard is not available: not signed in"); }

void LocalGamesService::pump() {
    // Taken out first: a callback may report again, and that answer belongs to the next frame.
    std::vector<std::function<void()>> due = std::exchange(pending, {});
    for (auto& answer : due) answer();
}

}  // namespace vt
