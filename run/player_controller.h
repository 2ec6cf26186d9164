#pragma once
// The player of the ground-strip tap game.
namespace vt {

class PlayerController {
public:
    // The run is lost: set when the player has no ground below it, cleared when a player starts.
    static inline bool gameOver = false;
};

}  // namespace vt
