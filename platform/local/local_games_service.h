#pragma once
// The games service on a desktop with no account: it exists but nobody is signed in, so every report
// fails and no achievements load, the way a signed-out service answers.
//
// Answers are not given inside the call: they are queued and delivered by pump(), which the game loop
// calls once per frame on the main thread, so callers see the same order of events as with a real
// service whose answers arrive later.
#include <functional>
#include <vector>

#include "platform/games_service.h"
#include "platform/log.h"

namespace vt {

class LocalGamesService final : public GamesService {
public:
    explicit LocalGamesService(Log& log);

    void initialize(const GamesClientConfiguration&) override {}
    void setDebugLog(bool) override {}
    void activate() override {}
    void authenticate(AuthDone done) override {
        pending.push_back([done = std::move(done)] { if (done) done(false, "not signed in"); });
    }
    std::string serverAuthCode() override { return {}; }
    bool isActive() const override { return true; }
    bool isSignedIn() const override { return false; }
    // Counted nowhere: a signed-out service drops events without an error.
    void incrementEvent(const std::string& eventId, uint32_t steps) override;
    void reportProgress(const std::string& id, double progress, Done done) override;
    void reportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) override;
    void showLeaderboard() override;

    // Delivers the answers queued before this call; answers queued by those callbacks wait for the next.
    void pump();
    size_t pendingAnswers() const { return pending.size(); }

private:
    Log& log;
    std::vector<std::function<void()>> pending;
};

}  // namespace vt
