#pragma once
// The ground-strip run as a scene of its own: the first tile and the tile template, the player, the
// obstacle spawner with its obstacle and item templates, the camera, and the run's screen (score,
// hint, BACK, the lost-run panel with RETRY). Built before the scene is loaded.
#include <functional>

#include "engine/scene.h"

namespace vt {

class Camera;
class CameraController;
class GroundManager;
class ObstaclesManager;
class PlayerController;
class RunMenu;

struct RunExits {
    std::function<void()> back;   // BACK, the back key
    std::function<void()> retry;  // RETRY after a lost run
};

struct RunSceneRefs {
    Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    GroundManager* ground = nullptr;
    PlayerController* player = nullptr;
    ObstaclesManager* obstacles = nullptr;
    RunMenu* menu = nullptr;
    SceneObject* firstGround = nullptr;
    SceneObject* playerObject = nullptr;
    SceneObject* backButton = nullptr;
    SceneObject* retryButton = nullptr;
};

RunSceneRefs buildRunScene(Scene& scene, RunExits exits);

}  // namespace vt
