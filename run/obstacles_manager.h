#pragma once
// The run's obstacles and items: the spawner lays out lanes across the strip and, while the ground
// is ready, the run not lost and no camera turn flagged, makes one obstacle in a random lane every
// spawn interval and, by chance, an item in another lane. Movers slide their object towards -x at
// their kind's speed, which lives on the spawner and is shared by every mover of that kind; once
// the run is lost the movers push it to 20. An object is removed when it leaves the camera's view
// (DestroyWhenOffView on the templates), never by the mover.
//
// Obstacles and items have no effect on the player.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object_ref.h"

namespace vt {

class CameraController;
class GroundManager;
class PlayerController;

class ObstaclesManager final : public BehaviourBase<ObstaclesManager> {
public:
    static constexpr const char* kTag = "ObstacleManager";
    static constexpr float kGameOverSpeed = 20.0f;

    Ref<GroundManager> groundManager;
    Ref<PlayerController> playerController;  // declared; nothing reads it
    Ref<CameraController> cameraController;
    Ref<SceneObject> obstaclesManager;  // origin of the lanes, parent of every obstacle
    std::vector<Ref<const SceneObject>> arrayObstacles;
    Ref<const SceneObject> item;
    float itemFrequency = 0;  // 0 to 1: chance that a spawn also makes an item
    float timeToWaitToCreateObstacle = 3.0f;
    float timeDecreaseWhenCameraRotate = 1.0f;
    float speedItemMoving = 4.0f;
    float speedObstacleMoving = 4.0f;
    float speedItemMovingIncrease = 1.5f;
    float speedObstacleMovingIncrease = 1.5f;
    std::vector<Vec3> listPosition;  // the lanes, world positions fixed at start-up
    bool enableCheck = true;         // a difficulty step may happen

    void onStart() override;
    void update() override;

    Routine RandomObstacle(double time);
    Routine WaitAndEnableCheck();

private:
    bool maySpawn() const;
    void spawn();
    bool warnedNoTemplate_ = false;
    bool warnedOneLane_ = false;
};

// Moves an obstacle at ObstaclesManager::speedObstacleMoving.
class ObstacleController final : public BehaviourBase<ObstacleController> {
public:
    Vec3 dir{0.0f};
    Ref<SceneObject> temp;  // the spawner's object, found by its tag at start-up

    void onStart() override;
    void update() override;
    Routine MoveObstacle();
};

// Moves an item at ObstaclesManager::speedItemMoving.
class ItemController final : public BehaviourBase<ItemController> {
public:
    Vec3 dir{0.0f};
    Ref<SceneObject> temp;

    void onStart() override;
    void update() override;
    Routine MoveObstacle();
};

}  // namespace vt
