#pragma once
// What the outside world hears of a level: the analytics record and the games-service event of
// each level entered from a menu, and at a completion the achievements, leaderboard scores, social
// posts and the rating prompt. It listens to the controller's level events (level_events.h) and
// reads the configured ids and links from the game's controller; it holds no play state itself.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/behaviour.h"
#include "levelplay/level_events.h"

namespace vt {

// What an achievement asks, as these reports count towards it: so many numbered levels solved
// (the levels unlocked), daily puzzles or weekly puzzles completed; have is the player's count so
// far, never above target.
struct AchievementGoal {
    enum class Kind { levels, dailies, weeklies };
    Kind kind = Kind::levels;
    int target = 1;
    int have = 0;
};

// The goal of the achievement with this full games-service id, from the stored counts; none for
// an id the reports never unlock.
std::optional<AchievementGoal> achievementGoal(std::string_view id, int32_t unlocked, int32_t dailies, int32_t weeklies);

class LevelReports final : public BehaviourBase<LevelReports> {
public:
    void awake() override;

private:
    void started(const LevelStarted& e);
    void completed(const LevelCompleted& e);
    void reportUnlocked(int32_t unlocked);
};

}  // namespace vt
