#pragma once
// What happens to a level, as the game controller publishes it to its scene (engine/events.h), on the
// main thread, inside the step that makes it happen: the assist, keyboard play, the first level's
// how-to-play, the statistics and the reports (achievements, leaderboards, analytics, social posts)
// listen instead of reading the controller's fields every frame.
#include <cstdint>

namespace vt {

// How a level was entered: a numbered level played on (LEVEL, the level select's next level), a
// puzzle, or a replay (PLAY AGAIN, an earlier level from the level select), which counts nothing.
enum class LevelKind { numbered, daily, weekly, replay };

// A level start was counted (gameplayed went up): its pieces come two seconds later.
struct LevelStarted {
    int32_t level;  // the level index (levels::kDaily and kWeekly for the puzzles)
    LevelKind kind;
};

// The last piece lay in place and the completion check saw it; the progress is already stored.
struct LevelCompleted {
    int32_t level;
    LevelKind kind;      // numbered, daily or weekly by the play mode; replay for a numbered level that unlocked nothing
    double seconds;      // from the first piece's appearance to the completion
    int placements;      // pieces laid in place during the level, again after a piece was sent back
    int hints;           // hints the player asked for (UNDO and RESTART are not hints)
    int32_t unlocked;    // the highest unlocked level index after this completion
    int refused = 0;     // drops the board refused (the piece went back to its slot)
    int pieces = 0;      // the level's pieces: the fewest placements that can solve it
};

// The level was left for the start screen (the back key, the quit control, a reset).
struct LevelLeft {
    int32_t level;
    LevelKind kind;
};

// A hint the player asked for was shown (the assist publishes it; the controller counts it).
struct HintUsed {};

}  // namespace vt
