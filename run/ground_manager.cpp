#include "run/ground_manager.h"

#include "engine/animator.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "run/player_controller.h"
#include "run/run_require.h"

namespace vt {

namespace {
const Vec3 kForward{0, 0, 1};
const Vec3 kBack{0, 0, -1};
const Vec3 kRise{0, 10, 0};

void showMesh(SceneObject& tile, bool on) {
    for (BoxShape* box : tile.getAll<BoxShape>()) box->setEnabled(on);
}
}  // namespace

void GroundManager::onStart() {
    SceneObject& first = run_detail::need(firstGround, "first ground tile");
    float depth = first.localScale().z;
    firstForwardPosition = first.worldPosition() + kForward * depth - kRise;
    firstBackPosition = first.worldPosition() + kBack * depth - kRise;
    start(RandomGroundOnForward(firstForwardPosition, numberOfGround, &listGroundForWard));
    start(RandomGroundOnBack(firstBackPosition, numberOfGround, &listGroundBack));
}

Vec3 GroundManager::placeCopy(Vec3 p, Vec3 direction, std::vector<Ref<SceneObject>>& list) {
    SceneObject& copy = scene().instantiate(run_detail::need(groundPrefab, "ground template"), p, identityRotation());
    list.push_back(&copy);
    copy.setParent(parentObject.get(), true);
    return copy.worldPosition() + direction * copy.localScale().z;
}

Routine GroundManager::RandomGroundOnForward(Vec3 position, int32_t number, std::vector<Ref<SceneObject>>* newList) {
    finishedRandomGround = false;
    Vec3 p = position;
    for (int32_t k = 0; k < number; ++k) {
        p = placeCopy(p, kForward, *newList);
        co_await seconds(0.1);
    }
    finishedRandomGround = true;
}

Routine GroundManager::RandomGroundOnBack(Vec3 position, int32_t number, std::vector<Ref<SceneObject>>* newList) {
    Vec3 p = position;
    for (int32_t k = 0; k < number; ++k) {
        p = placeCopy(p, kBack, *newList);
        co_await seconds(0.1);
    }
}

Routine GroundManager::MoveGround(Ref<SceneObject> ground, Vec3 startpos, Vec3 endPos, float timeToMove) {
    double t = 0;
    while (t < timeToMove) {
        run_detail::need(ground, "ground tile").setWorldPosition(startpos + (endPos - startpos) * static_cast<float>(t / timeToMove));
        t += frameTime();
        co_await nextFrame();
    }
    run_detail::need(ground, "ground tile").setWorldPosition(endPos);
    finishMoveGround = true;
}

Routine GroundManager::ScaleGroundSmaller(Ref<SceneObject> ground, double time) {
    co_await seconds(time);
    Animator& anim = run_detail::need(run_detail::need(ground, "ground tile").get<Animator>(), "tile animator");
    anim.play("ScaleSmaller");
}

Routine GroundManager::ScaleGroundBigger(Ref<SceneObject> ground, double time) {
    co_await seconds(time);
    SceneObject& tile = run_detail::need(ground, "ground tile");
    showMesh(tile, true);
    run_detail::need(tile.get<Animator>(), "tile animator").play("ScaleBigger");
}

void GroundManager::shrinkRow(std::vector<Ref<SceneObject>>& row) {
    std::vector<Ref<SceneObject>> copy = ListCopyOf(row);
    for (size_t i = 0; i < copy.size(); ++i)
        start(ScaleGroundSmaller(copy[i], static_cast<double>(timeToDestroyGround) * static_cast<double>(i)));
    row.clear();
}

void GroundManager::update() {
    if (finishedRandomGround && !stopMoveGround) {
        std::vector<Ref<SceneObject>> tiles = listGroundForWard;
        tiles.insert(tiles.end(), listGroundBack.begin(), listGroundBack.end());
        for (const Ref<SceneObject>& tile : tiles) {
            if (!tile) continue;  // destroyed since it was made
            Vec3 p = tile->worldPosition();
            start(MoveGround(tile, p, p + kRise, timeToMove));
        }
        stopMoveGround = true;
    }
    if (PlayerController::gameOver(game()) && !finishedScaleGroundWhenGameOver) {
        finishedScaleGroundWhenGameOver = true;
        start(ScaleGroundSmaller(firstGround, 0));
        shrinkRow(listGroundForWard);
        shrinkRow(listGroundBack);
    }
}

GroundController::GroundController() { bindOperation("OnAnimationEnd", &GroundController::OnAnimationEnd); }

void GroundController::OnAnimationEnd() { showMesh(object(), false); }

}  // namespace vt
