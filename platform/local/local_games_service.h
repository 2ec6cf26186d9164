#pragma once
// The games service on a desktop, kept in an SQLite file of the data folder (games.db): the local player,
// achievements (progress only ever rises; completed at 100), leaderboards (each player's best score and
// when it was set) and event counters.
//
// Sign-in succeeds for the local player unless the service is offline. The server auth code is random,
// single-use and short-lived; only its hash is stored, and it is never logged.
//
// State the game reads (isActive, isSignedIn) lives on the main thread; the file is touched only by the
// service worker, and every answer comes back through it, on the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/games_screen.h"
#include "platform/games_service.h"
#include "platform/local/service_worker.h"
#include "platform/local/sqlite_db.h"
#include "common/log.h"

namespace vt {

struct GamesPlayer {
    std::string id;
    std::string name;
};

class LocalGamesService final : public GamesService {
public:
    // unixNow: seconds since 1970, for the times kept in the file (any thread may call it).
    LocalGamesService(Log& log, ServiceWorker& worker, GamesCatalogue catalogue, std::string playerName,
                      std::function<int64_t()> unixNow = {});
    // Main thread: opens the file (a damaged one is kept aside and replaced). False when the file cannot
    // be used this session (it is kept as it is): every call then fails the way an unreachable service does.
    bool open(const std::filesystem::path& file);

    void setOffline(bool offline) { offline_ = offline; }
    // How long the local player takes to sign in, beyond the services' common delay (on a phone the
    // player may first pick an account).
    void setSignInDelay(double seconds) { signInDelay_ = seconds; }
    void setScreen(GamesScreen* screen) { screen_ = screen; }
    static constexpr int64_t kAuthCodeLifetime = 300;  // seconds

    void initialize(const GamesClientConfiguration& config) override { config_ = config; }
    void setDebugLog(bool on) override { debugLog_ = on; }
    void activate() override { active_ = true; }
    void authenticate(AuthDone done) override;
    std::string serverAuthCode() override;
    bool isActive() const override { return active_; }
    bool isSignedIn() const override { return signedIn_; }
    void incrementEvent(const std::string& eventId, uint32_t steps) override;
    void reportProgress(const std::string& id, double progress, Done done) override;
    void reportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) override;
    void showLeaderboard() override;

    // Worker thread only (the identity service verifies a games credential here): the player a live
    // code belongs to. The code is used up whether or not it was still valid.
    std::optional<GamesPlayer> redeemServerAuthCode(const std::string& code);

private:
    bool knows(const std::vector<GamesCatalogue::Entry>& list, const std::string& id) const;
    void answer(Done done, bool ok);
    void writeFailed(const std::string& why);  // main thread
    std::optional<GamesPlayer> localPlayer();  // worker
    GamesOverview overview(const std::string& playerId);  // worker

    Log& log_;
    ServiceWorker& worker_;
    const GamesCatalogue catalogue_;
    const std::string playerName_;
    std::function<int64_t()> unixNow_;
    SqliteDb db_;  // worker only, once opened

    // Main thread.
    GamesClientConfiguration config_;
    GamesScreen* screen_ = nullptr;
    bool debugLog_ = false;
    bool active_ = false;
    bool offline_ = false;
    bool writeFailureSaid_ = false;
    double signInDelay_ = 0;
    bool signedIn_ = false;
    std::string playerId_;
    std::string authCode_;
};

}  // namespace vt
