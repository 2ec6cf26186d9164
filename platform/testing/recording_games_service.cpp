#include "platform/testing/recording_games_service.h"

#include <utility>

namespace vt {

void RecordingGamesService::incrementEvent(const std::string& eventId, uint32_t steps) {
    increments.push_back({eventId, steps});
}

void RecordingGamesService::reportProgress(const std::string& id, double progress, Done done) {
    progressReports.push_back({id, progress});
    answerOrHold([done = std::move(done)](bool ok) {
        if (done) done(ok);
    });
}

void RecordingGamesService::reportScore(int64_t score, const std::string& leaderboardId, Done done) {
    scoreReports.push_back({score, leaderboardId});
    answerOrHold([done = std::move(done)](bool ok) {
        if (done) done(ok);
    });
}

void RecordingGamesService::loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) {
    ++achievementLoads;
    // The list is read when the answer is given, so a test may set it after the call.
    answerOrHold([this, done = std::move(done)](bool ok) {
        if (done) done(ok ? achievements : std::vector<AchievementRecord>{});
    });
}

void RecordingGamesService::answerAuthenticate(bool success, const std::string& result) {
    auto due = std::exchange(authPending, {});
    if (success) signedIn = true;
    for (auto& answer : due)
        if (answer) answer(success, result);
}

void RecordingGamesService::answerAll(bool success) {
    auto due = std::exchange(pending, {});
    for (auto& answer : due) answer(success);
}

void RecordingGamesService::answerOrHold(std::function<void(bool)> answer) {
    if (answerAtOnce) {
        answer(*answerAtOnce);
    } else {
        pending.push_back(std::move(answer));
    }
}

}  // namespace vt
