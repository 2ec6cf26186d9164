#pragma once
// Help during a level: undo the last placed piece, restart the level with every piece back in its
// slot, and a hint that shows where one piece belongs.
//
// Undo and restart send pieces home through snapToGrid, as a rejected drop does, so piecestogo
// and the controller's completion check see nothing unusual. A restart is not a level start: no
// routine of the controller runs again and nothing is counted or reported.
//
// The behaviour watches the controller instead of being called by it: a change of "gameplayed" is
// a level start (every start counts one), the pieces' own placed flags give the order in which
// they were placed.
#include <vector>

#include "engine/behaviour.h"
#include "engine/draw_hint.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelgen/level_hint.h"
#include "levelplay/player_stats.h"

namespace vt {

class GameController;

class LevelAssist final : public BehaviourBase<LevelAssist> {
public:
    static LevelAssist* instance;

    Ref<SceneObject> controls;  // the undo, restart and hint buttons: shown while a level is in play
    Ref<TextLabel> hintText;    // what the hint says
    Color placeColor{1.0f, 0.86f, 0.10f, 1.0f};
    Color wrongColor{0.95f, 0.22f, 0.20f, 1.0f};

    void awake() override;
    void update() override;
    void onDestroy() override;

    // False when there is nothing to undo (no piece placed, or the last one is still being checked).
    bool undo();
    void restart();
    // Shows and returns the hint; Kind::none when there is none to give now (the pieces are still
    // appearing, no level is in play, or the level has no solution). An uncounted hint (the first
    // level's how-to-play) lights the cells without the hint's words.
    Hint hint(bool counted = true);
    void clearHint();

    bool inPlay() const;
    int hintsUsed() const { return hintsUsed_; }
    int moves() const { return moves_; }
    // Seconds of play since the level started.
    double playSeconds() const;
    const Hint& shownHint() const { return shown_; }
    // What the player has done, kept in the document "stats"; a solve is recorded when the level
    // completes (under its index, or PlayerStats::kDaily or kWeekly).
    const PlayerStats& stats() const { return stats_; }
    int64_t today() const;
    // Forgets every statistic (the stored progress is not the assist's to touch).
    void clearStats();
    // The pieces in play, in the order they appeared (the order Hint::piece counts in).
    std::vector<SceneObject*> pieces() const;

private:
    void startedLevel();
    void loadStats();
    void recordSolve();
    void trackPlacements();
    Cell cellOf(const SceneObject& piece) const;
    bool solve();

    Ref<DrawHint> marks_;
    int32_t seenStart_ = -1;
    std::vector<ObjectId> placed_;  // placed pieces, the last placed at the back
    int hintsUsed_ = 0;
    int moves_ = 0;
    double startTime_ = 0;
    bool timing_ = false;        // the clock runs from the first piece's appearance
    bool wasCompleted_ = false;
    PlayerStats stats_;
    bool solved_ = false;
    std::vector<Cell> solution_;
    Hint shown_;
};

}  // namespace vt
