#pragma once
// A games service for tests: its state is set by the test, every call is kept, and the answers wait
// until the test gives them with answerAll (or come at once when answerAtOnce is set).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/games_service.h"

namespace vt {

struct EventIncrement {
    std::string eventId;
    uint32_t steps = 0;
    bool operator==(const EventIncrement&) const = default;
};

struct ProgressReport {
    std::string id;
    double value = 0;
    bool operator==(const ProgressReport&) const = default;
};

struct ScoreReport {
    int64_t score = 0;
    std::string id;
    bool operator==(const ScoreReport&) const = default;
};

class RecordingGamesService final : public GamesService {
public:
    void initialize(const GamesClientConfiguration& config) override { configurations.push_back(config); }
    void setDebugLog(bool on) override { debugLog = on; }
    void activate() override {
        ++activations;
        active = true;
    }
    // Held until answerAuthenticate; a success signs the player in.
    void authenticate(AuthDone done) override { authPending.push_back(std::move(done)); }
    std::string serverAuthCode() override {
        ++authCodeReads;
        return authCode;
    }
    void answerAuthenticate(bool success, const std::string& result);

    bool isActive() const override { return active; }
    bool isSignedIn() const override { return signedIn; }
    void incrementEvent(const std::string& eventId, uint32_t steps) override;
    void reportProgress(const std::string& id, double progress, Done done) override;
    void reportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) override;
    void showLeaderboard() override { ++leaderboardShows; }

    // Answers every waiting call, in the order they came; calls made by those answers wait for the next
    // answerAll. A failed achievement load delivers an empty list.
    void answerAll(bool success);
    size_t pendingAnswers() const { return pending.size(); }

    std::vector<GamesClientConfiguration> configurations;
    bool debugLog = false;
    int activations = 0;
    int authCodeReads = 0;
    std::string authCode = "test-auth-code";
    std::vector<AuthDone> authPending;

    bool active = true;
    bool signedIn = false;
    // When set, every call is answered inside the call with this result.
    std::optional<bool> answerAtOnce;
    // What a successful achievement load delivers.
    std::vector<AchievementRecord> achievements;

    std::vector<EventIncrement> increments;
    std::vector<ProgressReport> progressReports;
    std::vector<ScoreReport> scoreReports;
    int leaderboardShows = 0;
    int achievementLoads = 0;

private:
    void answerOrHold(std::function<void(bool)> answer);

    std::vector<std::function<void(bool)>> pending;
};

}  // namespace vt
