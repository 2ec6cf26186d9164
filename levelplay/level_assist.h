#pragma once
// Help during a level: undo the last placed piece, restart the level with every piece back in its
// slot, and a hint that shows where one piece belongs.
//
// Undo and restart send pieces home through snapToGrid, as a rejected drop does, so piecestogo
// and the controller's completion check see nothing unusual. A restart is not a level start: no
// routine of the controller runs again and nothing is counted or reported.
//
// The behaviour listens to the controller's level events instead of being called by it (a start
// clears what the last level left, a completion records the solve in the statistics), and to the
// board's piece events, which give the order in which the pieces were placed.
#include <vector>

#include "engine/behaviour.h"
#include "engine/draw_hint.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelgen/level_hint.h"
#include "levelplay/level_events.h"
#include "levelplay/level_stars.h"
#include "levelplay/player_stats.h"

namespace vt {

class GameController;

class LevelAssist final : public BehaviourBase<LevelAssist> {
public:

    Ref<SceneObject> controls;  // the undo, restart and hint buttons: shown while a level is in play
    Ref<TextLabel> hintText;    // what the hint says
    Color placeColor{1.0f, 0.86f, 0.10f, 1.0f};
    Color wrongColor{0.95f, 0.22f, 0.20f, 1.0f};

    void awake() override;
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
    // What the level in play has taken so far, as its controller counts it.
    int hintsUsed() const;
    int moves() const;
    const Hint& shownHint() const { return shown_; }
    // What the player has done, kept in the document "stats"; a solve is recorded when the level
    // completes (under its index, or PlayerStats::kDaily or kWeekly).
    const PlayerStats& stats() const { return stats_; }
    // The best stars of each numbered level, kept in the document "stars"; a solve's stars are
    // recorded when the level completes (a replay can better them, a puzzle has none kept).
    const LevelStars& stars() const { return stars_; }
    int64_t today() const;
    // Forgets every statistic and star (the stored progress is not the assist's to touch).
    void clearStats();
    // The pieces in play, in the order they appeared (the order Hint::piece counts in).
    std::vector<SceneObject*> pieces() const;

private:
    void startedLevel();
    void loadStats();
    void loadStars();
    void recordSolve(const LevelCompleted& e);
    void showControls(bool on);
    void trackPlacements();
    Cell cellOf(const SceneObject& piece) const;
    bool solve();

    Ref<DrawHint> marks_;
    std::vector<ObjectId> placed_;  // placed pieces, the last placed at the back
    PlayerStats stats_;
    LevelStars stars_;
    bool solved_ = false;
    std::vector<Cell> solution_;
    Hint shown_;
};

}  // namespace vt
