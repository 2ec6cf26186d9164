#pragma once
// The games service: sign-in state, achievements, leaderboards and event counters.
// Callbacks may run later, on the main thread, from the service's own pump.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt {

struct AchievementRecord {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
};

class GamesService {
public:
    using Done = std::function<void(bool success)>;

    virtual ~GamesService() = default;
    // The platform instance exists (the service was activated).
    virtual bool isActive() const = 0;
    // A local user exists and is signed in.
    virtual bool isSignedIn() const = 0;
    virtual void incrementEvent(const std::string& eventId, uint32_t steps) = 0;
    // Sent whether or not the player is signed in; a signed-out service answers false.
    virtual void reportProgress(const std::string& id, double progress, Done done) = 0;
    virtual void reportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
    virtual void loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) = 0;
    virtual void showLeaderboard() = 0;
};

}  // namespace vt
