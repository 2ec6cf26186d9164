#pragma once
// The ground-strip run as a scene of its own: the first tile and the tile template, the player, the
// obstacle spawner with its obstacle and item templates, the camera, and the run's screen (score,
// hint, BACK, the lost-run panel with RETRY). Built before the scene is loaded.
#include <functional>

#include "engine/object_ref.h"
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
    Ref<Camera> camera;
    Ref<CameraController> cameraController;
    Ref<GroundManager> ground;
    Ref<PlayerController> player;
    Ref<ObstaclesManager> obstacles;
    Ref<RunMenu> menu;
    Ref<SceneObject> firstGround;
    Ref<SceneObject> playerObject;
    Ref<SceneObject> backButton;
    Ref<SceneObject> retryButton;
};

RunSceneRefs buildRunScene(Scene& scene, RunExits exits);

}  // namespace vt
