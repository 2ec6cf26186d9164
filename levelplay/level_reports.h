#pragma once
// What the outside world hears of a level: the analytics record and the games-service event of
// each level entered from a menu, and at a completion the achievements, leaderboard scores, social
// posts and the rating prompt. It listens to the controller's level events (level_events.h) and
// reads the configured ids and links from the game's controller; it holds no play state itself.
#include "engine/behaviour.h"
#include "levelplay/level_events.h"

namespace vt {

class LevelReports final : public BehaviourBase<LevelReports> {
public:
    void awake() override;

private:
    void started(const LevelStarted& e);
    void completed(const LevelCompleted& e);
    void reportUnlocked(int32_t unlocked);
};

}  // namespace vt
