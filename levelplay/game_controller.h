#pragma once
// The spine of the game: the state of play, the back key, and the operations that start a level.
// The level start and the completion check are step routines of this behaviour; the remote
// configuration sync is its companion on the same object (remote_sync.h), stopped with them. What
// happens to a level goes out as level events (level_events.h): the reports, the statistics and
// the assists listen to those.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_events.h"
#include "levelplay/remote_sync.h"
#include "platform/games_service.h"

namespace vt {

class GameController final : public BehaviourBase<GameController> {
public:
    int32_t gameplayed = 0;
    int32_t level = 0;
    int32_t levelUnlocked = 0;
    int32_t piecestogo = 0;
    Ref<SceneObject> ground;
    std::vector<Ref<SceneObject>> prefabs;  // piece templates by entry value
    std::vector<Vec3> placeholders;     // ordinary spawn slots, used in order
    Vec3 longsizedplacesx{0.0f};        // slot of the entry "2"
    Vec3 longsizedplacedx{0.0f};        // slot of the entry "10"
    Ref<TextLabel> levelnumber;
    bool levelCompleted = false;
    std::vector<Ref<SceneObject>> cols;
    std::vector<std::string> pieces;  // declared for the scene; nothing reads it
    bool isPlaying = false;
    bool isWeeklyLevel = false;
    bool isDailyLevel = false;
    std::string GPLAYprefix;
    std::string baseurl;
    std::string braglink;
    // Shown when a level cannot start, so the player is not left on an empty board.
    Ref<TextLabel> unavailableNotice;
    // The definition text of the level last started (for the hint's solver).
    std::string levelText;

    GameController();

    void awake() override;
    void update() override;
    void onDestroy() override;

    // For the user interface.
    void initeLevel();
    void dailyLevel();
    void weeklyLevel();
    void replayLevel();
    // A numbered level chosen from the level select: one below levelUnlocked is a replay (no
    // analytics, no games-service event; its completion unlocks and reports nothing), the
    // unlocked one is played as initeLevel plays it, and one beyond is refused (false).
    bool selectLevel(int32_t l);
    void quitgame();
    void Bragshare(std::string facebook = {});

    void Reset();
    void _quitNow();

    Routine initLevel(int32_t l);
    Routine initPieces(std::vector<std::string> ents);
    Routine checkForComplete();

    // Whether a numbered level has a text to start from (a remote value, the remote fallback or a
    // shipped text), so that the screens offer no level that would only say it is not available.
    // Reads the shipped folder: not for every frame.
    bool hasLevel(int32_t l);
    // Whether l is the first numbered level after the last one there is (every level solved). A
    // level missing in the middle is not: starting it tells the player it is not available.
    bool pastLastLevel(int32_t l) { return l > 0 && !hasLevel(l) && hasLevel(l - 1); }

    // What the level in play has taken so far: pieces laid in place, hints asked for.
    int placementsInLevel() const { return placements_; }
    int hintsInLevel() const { return hints_; }

    // The games-service id of a GPGSIds constant.
    std::string gpgsId(const char* suffix) const { return GPLAYprefix + suffix; }

private:
    Routine startSequence();
    void enterMode(bool daily, bool weekly, int32_t index);
    std::vector<std::string> prepareLevel(int32_t l);
    std::string resolveLevelText(int32_t l);
    void completeLevel();
    bool progressNumbered();  // false for a level completed before, which unlocks nothing
    void stopPlay();
    void destroyPieces();
    void lowerColumns();

    // The level in play, for its events: how it was entered, and what it has taken so far.
    bool replaying_ = false;  // the next start is a replay (PLAY AGAIN, an earlier level)
    bool inLevel_ = false;    // started and not yet left
    LevelKind kind_ = LevelKind::numbered;
    int32_t startedLevel_ = 0;
    double piecesShownAt_ = -1;  // game time of the first piece, -1 before it
    int placements_ = 0;
    int hints_ = 0;
    int refused_ = 0;
    int pieces_ = 0;  // the level's piece entries
    Ref<RemoteSync> sync_;  // on this object; none: nothing is synced
};

}  // namespace vt
