#pragma once
// Colours and aims the run's camera once, at start-up, and carries the run's camera-turn flags.
// Nothing in the run turns the camera: startToRotateCamera stays clear and isCameraRotateFinish set
// unless something outside sets them (the tests do, to drive the speed and difficulty steps).
#include <vector>

#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/math.h"
#include "run/player_controller.h"

namespace vt {

class Camera;
class PlayerController;

class CameraController final : public BehaviourBase<CameraController> {
public:
    Ref<PlayerController> playerController;  // declared; nothing reads it
    Ref<Behaviour> UIManager;                // declared; nothing reads it
    Ref<SceneObject> target;                 // aimed at once, at start-up
    Ref<Camera> cam;
    bool startToRotateCamera = false;  // a camera turn is under way
    // No camera turn is under way; one flag for the whole game (its RunFlags).
    static bool& isCameraRotateFinish(Game& game) { return game.shared<RunFlags>().isCameraRotateFinish; }
    float rotateSpeed = 90.0f;  // declared; nothing reads it
    std::vector<Color> colors;  // backdrops to pick from; empty keeps the camera's own
    bool enableCheck = true;    // declared; nothing reads it
    static constexpr float rotateAngle = 90;  // declared; nothing reads it
    float timToEnableCheck = 5.0f;            // declared; nothing reads it

    void onStart() override;
};

}  // namespace vt
