#pragma once
// The player of the ground-strip run: taps send it back and forth along the strip (z), and a frame
// in which no ground lies within half a unit below it loses the run.
//
// Per frame, in this order: the tap (once the ground is ready), the ground test (every frame, also
// after the run is lost), the speed step while a camera turn is flagged. The move itself is a step
// routine, so it comes after every behaviour's per-frame step.
//
// gameOver is one flag for the whole game (a value of the game object, RunFlags, which every scene
// of the game reads: the puzzle's screens too): cleared when a player controller starts, set by a
// failed ground test, and cleared again when the controller is destroyed (the run's scene is left),
// so that nothing outside a run ever sees a lost run.
#include "engine/behaviour.h"
#include "engine/game.h"
#include "engine/object_ref.h"
#include "engine/math.h"

namespace vt {

// The run's flags that the game's scenes share, kept by the game object for its whole run.
struct RunFlags {
    bool gameOver = false;             // the run is lost
    bool isCameraRotateFinish = true;  // no camera turn is under way; nothing clears it
};

class CameraController;
class GroundManager;

class PlayerController final : public BehaviourBase<PlayerController> {
public:
    // Only volumes tagged so (on the tile or above it) count as ground for the ray.
    static constexpr const char* kGroundTag = "Ground";
    static constexpr float kGroundRay = 0.5f;

    Ref<SceneObject> player;  // moves; the ray starts at its world position
    Ref<GroundManager> groundManager;
    Ref<CameraController> cameraController;
    Ref<SceneObject> particle;  // declared; nothing reads it
    bool touchDisable = false;        // taps are ignored while set
    float movingSpeedOfPlayer = 7.0f;
    float movingSpeedIncreaseOfPlayer = 0.7f;
    float speedPlayerFalling = 20.0f;
    // The run is lost (the game's RunFlags).
    static bool& gameOver(Game& game) { return game.shared<RunFlags>().gameOver; }
    Vec3 dir{0.0f};
    float dirTurn = 1;  // its sign picks the direction of the next accepted tap
    bool isGameOverSoundPlay = false;
    bool enableCheck = true;  // a speed step may happen
    // Accepted taps of this run: the run's score on the screen.
    int acceptedTaps = 0;

    void onStart() override;
    void update() override;
    void onDestroy() override;

    Routine MovePlayer();
    Routine WaitAndEnableCheck(double time);

private:
    bool rotating() const;
};

}  // namespace vt
