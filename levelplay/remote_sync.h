#pragma once
// What the game does when a remote configuration fetch ends: it says how the fetch went and, when
// the service has fresh values, activates them. Runs on the main thread (the service hands every
// completion over at the start of a frame).
#include <vector>

#include "common/log.h"
#include "engine/behaviour.h"
#include "platform/games_service.h"
#include "platform/remote_config.h"

namespace vt {

// The remote configuration sync of one game, on the controller's object: a second after the
// controller has restored the progress it sets the local defaults, fetches fresh values and, once
// the games service has signed the player in, loads the player's achievements. The controller's
// level starts and its return to the start screen stop the sync as they stop the controller's own
// routines; a sync stopped before it fetched anything (a level started within the first second)
// is tried once more, at once, when the start screen returns.
class RemoteSync final : public BehaviourBase<RemoteSync> {
public:
    std::vector<AchievementRecord> achievements;  // the player's achievements as last loaded

    void begin();                // the controller, once its progress is restored
    void startScreenReturned();  // the controller's Reset, after it stopped every routine
    bool begun() const { return begun_; }

    Routine synch();
    void ProcessLoadedAchievements(std::vector<AchievementRecord> list);

private:
    bool begun_ = false;    // synch got past its first second (or was retried)
    bool retried_ = false;  // the one retry of the session
};

void onFetchComplete(RemoteConfig& remote, Log& log, FetchOutcome outcome);

}  // namespace vt
