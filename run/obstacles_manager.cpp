#include "run/obstacles_manager.h"

#include "engine/random.h"
#include "engine/scene.h"
#include "run/camera_controller.h"
#include "run/ground_manager.h"
#include "run/player_controller.h"
#include "run/run_require.h"

namespace vt {

// ---- the spawner ----------------------------------------------------------------------------

void ObstaclesManager::onStart() {
    int32_t n = run_detail::need(groundManager, "ground manager").numberOfGround;
    Vec3 origin = run_detail::need(obstaclesManager, "obstacle origin").worldPosition();
    for (int32_t i = -n; i <= n; i += 2) listPosition.push_back(origin + Vec3(0, 0, static_cast<float>(i)));
    start(RandomObstacle(timeToWaitToCreateObstacle));
}

bool ObstaclesManager::maySpawn() const {
    return groundManager && groundManager->finishMoveGround && !PlayerController::gameOver(game()) &&
           !(cameraController && cameraController->startToRotateCamera);
}

void ObstaclesManager::spawn() {
    // Nothing to draw from: the spawn is skipped (said once) instead of indexing an empty list.
    if (arrayObstacles.empty() || listPosition.empty()) {
        if (!warnedNoTemplate_) log().error("obstacle spawner: no obstacle template or no lane; nothing is made");
        warnedNoTemplate_ = true;
        return;
    }
    int lanes = static_cast<int>(listPosition.size());
    int a = random().range(0, static_cast<int>(arrayObstacles.size()));
    int b = random().range(0, lanes);
    float r = random().range(0.0f, 1.0f);
    if (r <= itemFrequency) {
        // An item needs a lane other than the obstacle's: with one lane there is none, and the draw
        // would never end.
        if (lanes < 2 || !item) {
            if (!warnedOneLane_) log().error("obstacle spawner: an item needs a template and two lanes; none is made");
            warnedOneLane_ = true;
        } else {
            int c = random().range(0, lanes);
            while (c == b) c = random().range(0, lanes);
            scene().instantiate(*item, listPosition[static_cast<size_t>(c)], identityRotation());
        }
    }
    const SceneObject* tmpl = arrayObstacles[static_cast<size_t>(a)].get();
    if (!tmpl) throw std::runtime_error("missing obstacle template");
    SceneObject& o = scene().instantiate(*tmpl, listPosition[static_cast<size_t>(b)], identityRotation());
    o.setParent(obstaclesManager.get(), true);
}

Routine ObstaclesManager::RandomObstacle(double time) {
    co_await seconds(time);
    for (;;) {
        if (maySpawn()) {
            spawn();
            co_await seconds(timeToWaitToCreateObstacle);
        }
        co_await nextFrame();
    }
}

void ObstaclesManager::update() {
    if (!(cameraController && cameraController->startToRotateCamera) || !enableCheck) return;
    enableCheck = false;
    float t = timeToWaitToCreateObstacle - timeDecreaseWhenCameraRotate;
    timeToWaitToCreateObstacle = t > 1.0f ? t : 1.0f;
    speedItemMoving += speedItemMovingIncrease;
    speedObstacleMoving += speedObstacleMovingIncrease;
    start(WaitAndEnableCheck());
}

Routine ObstaclesManager::WaitAndEnableCheck() {
    co_await seconds(1.5);
    enableCheck = true;
}

// ---- the movers -----------------------------------------------------------------------------

namespace {

ObstaclesManager* spawnerOf(const Ref<SceneObject>& temp) { return temp ? temp->get<ObstaclesManager>() : nullptr; }

// Both kinds do the same work on their own speed field of the spawner.
template <class Mover>
void startMover(Mover& m) {
    m.dir = Vec3(-1, 0, 0);
    std::vector<SceneObject*> found = m.scene().findWithTag(ObstaclesManager::kTag);
    m.temp = found.empty() ? nullptr : found.front();
    if (!spawnerOf(m.temp)) {
        // Without a spawner there is no speed to move at: an object that would stand on the strip
        // for ever is removed instead.
        m.log().error("mover of " + m.object().name() + ": no object tagged ObstacleManager with a spawner; removed");
        m.scene().destroy(m.object());
        return;
    }
    m.start(m.MoveObstacle());
}

template <class Mover>
void stepMover(Mover& m, float ObstaclesManager::*speed) {
    ObstaclesManager* s = spawnerOf(m.temp);
    if (s && PlayerController::gameOver(m.game())) s->*speed = ObstaclesManager::kGameOverSpeed;
    if (!CameraController::isCameraRotateFinish(m.game())) m.scene().destroy(m.object());
}

template <class Mover>
Routine moveMover(Mover* m, float ObstaclesManager::*speed) {
    for (;;) {
        ObstaclesManager* s = spawnerOf(m->temp);
        if (s && CameraController::isCameraRotateFinish(m->game())) {
            SceneObject& o = m->object();
            o.setWorldPosition(o.worldPosition() + m->dir * (s->*speed) * static_cast<float>(m->frameTime()));
        }
        co_await nextFrame();
    }
}

}  // namespace

void ObstacleController::onStart() { startMover(*this); }
void ObstacleController::update() { stepMover(*this, &ObstaclesManager::speedObstacleMoving); }
Routine ObstacleController::MoveObstacle() { return moveMover(this, &ObstaclesManager::speedObstacleMoving); }

void ItemController::onStart() { startMover(*this); }
void ItemController::update() { stepMover(*this, &ObstaclesManager::speedItemMoving); }
Routine ItemController::MoveObstacle() { return moveMover(this, &ObstaclesManager::speedItemMoving); }

}  // namespace vt
