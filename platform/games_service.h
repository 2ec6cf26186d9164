#pragma once
// The games service: activation, the local player's sign-in and server auth code, achievements,
// leaderboards, event counters and the service's own leaderboard screen.
// Every answer (a callback) runs later, on the main thread, at the start of a frame; never inside the call.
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

// How the game asks to be signed in. Only the auth-code settings matter to the game; the rest stay at
// their defaults (off or empty).
struct GamesClientConfiguration {
    bool requestServerAuthCode = false;
    bool forceRefreshAuthCode = false;
    bool enableSavedGames = false;
    bool requestEmail = false;
    bool requestIdToken = false;
    bool hidePopups = false;
    std::vector<std::string> extraScopes;
    std::string accountName;
};

class GamesService {
public:
    using Done = std::function<void(bool success)>;
    // success, and a text that describes the outcome (never a credential).
    using AuthDone = std::function<void(bool success, const std::string& result)>;

    virtual ~GamesService() = default;

    // Set-up, in this order: initialise with a configuration, optionally switch the debug log on, then
    // activate as the game's social platform.
    virtual void initialize(const GamesClientConfiguration& config) = 0;
    virtual void setDebugLog(bool on) = 0;
    virtual void activate() = 0;
    // Signs the local player in.
    virtual void authenticate(AuthDone done) = 0;
    // The signed-in player's one-time server auth code, when the configuration asked for one; empty
    // otherwise. A credential: never log it.
    virtual std::string serverAuthCode() = 0;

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
