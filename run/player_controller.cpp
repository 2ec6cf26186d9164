#include "run/player_controller.h"

#include "engine/physics_world.h"
#include "engine/scene.h"
#include "run/camera_controller.h"
#include "run/ground_manager.h"
#include "run/run_require.h"
#include "platform/platform.h"

namespace vt {

namespace {
const Vec3 kForward{0, 0, 1};
const Vec3 kBack{0, 0, -1};
const Vec3 kDown{0, -1, 0};
}  // namespace

bool PlayerController::rotating() const { return cameraController && cameraController->startToRotateCamera; }

void PlayerController::onStart() {
    gameOver(game()) = false;
    touchDisable = false;
    dirTurn = 1;
    start(MovePlayer());
}

void PlayerController::onDestroy() { gameOver(game()) = false; }

void PlayerController::update() {
    // A press that went to a button (BACK, RETRY) is not a tap.
    const Input& in = input();
    bool tapped = in.pointerPressedThisFrame() && !in.pointerPressedOnWidget();
    if (tapped && groundManager && groundManager->finishMoveGround && !touchDisable) {
        if (service<Platform>().sound) service<Platform>().sound->play("tapClick", true, 1.0f);
        float old = dirTurn;
        dirTurn = -old;
        dir = old > 0 ? kForward : kBack;
        ++acceptedTaps;
    }

    SceneObject& p = run_detail::need(player, "player object");
    if (!scene().physics().raycastDown(p.worldPosition(), kGroundRay, &p, kGroundTag)) {
        if (!isGameOverSoundPlay) {
            isGameOverSoundPlay = true;
            if (service<Platform>().sound) service<Platform>().sound->play("gameOver", true, 1.0f);
        }
        gameOver(game()) = true;
        touchDisable = true;
        if (Body* body = p.get<Body>()) body->kinematic = false;
        movingSpeedOfPlayer = speedPlayerFalling;
        dir = kDown;
    }

    if (rotating() && enableCheck) {
        enableCheck = false;
        movingSpeedOfPlayer += movingSpeedIncreaseOfPlayer;
        start(WaitAndEnableCheck(2));
    }
}

Routine PlayerController::MovePlayer() {
    for (;;) {
        if (!rotating() && player)
            player->setWorldPosition(player->worldPosition() + dir * movingSpeedOfPlayer * static_cast<float>(frameTime()));
        co_await nextFrame();
    }
}

Routine PlayerController::WaitAndEnableCheck(double time) {
    co_await seconds(time);
    enableCheck = true;
}

}  // namespace vt
