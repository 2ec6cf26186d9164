#pragma once
// Builds the strip of ground tiles of the run, raises it into place and shrinks it away once the run
// is lost.
//
// At start-up two rows of copies of the tile template are made ten units below their places, one
// copy in each row every 0.1 s, in front of (+z) and behind (-z) the first tile; when the front row
// is complete every copy rises ten units over timeToMove and the first to land sets
// finishMoveGround, the signal that the ground is ready. After a lost run the first tile and the
// nearest copy of each row shrink at once and each further copy timeToDestroyGround after the one
// before it. The tiles belong to the scene (children of parentObject); none is ever destroyed here,
// so the lists may keep plain pointers to them.
#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/math.h"

namespace vt {

class CameraController;

class GroundManager final : public BehaviourBase<GroundManager> {
public:
    Ref<SceneObject> firstGround;         // in place already; in neither list
    Ref<const SceneObject> groundPrefab;  // the tile template
    Ref<SceneObject> parentObject;        // parent of every copy, keeping its world position
    Ref<Behaviour> UIManager;             // declared; nothing reads it
    Ref<CameraController> cameraController;  // declared; nothing reads it
    bool finishMoveGround = false;  // the ground is ready; never cleared
    int32_t numberOfGround = 5;     // copies in each row; also the spawner's lanes
    float timeToDestroyGround = 0.15f;
    std::vector<Ref<SceneObject>> listGroundForWard;  // front row, nearest copy first
    std::vector<Ref<SceneObject>> listGroundBack;     // back row, nearest copy first
    Vec3 firstForwardPosition{0.0f};
    Vec3 firstBackPosition{0.0f};
    bool finishedRandomGround = false;  // the front row is complete
    bool enableCheck = true;            // declared; nothing reads it
    bool stopMoveGround = false;        // the rise has been started
    bool finishedScaleGroundWhenGameOver = false;  // the game-over shrink has been started
    float timeToMove = 1.0f;

    void onStart() override;
    void update() override;

    Routine RandomGroundOnForward(Vec3 position, int32_t number, std::vector<Ref<SceneObject>>* newList);
    Routine RandomGroundOnBack(Vec3 position, int32_t number, std::vector<Ref<SceneObject>>* newList);
    // The tiles are looked up again after every wait: one may be destroyed meanwhile.
    Routine MoveGround(Ref<SceneObject> ground, Vec3 startpos, Vec3 endPos, float timeToMove);
    Routine ScaleGroundSmaller(Ref<SceneObject> ground, double time);
    // Nothing starts it: draws the tile again and plays its "ScaleBigger" state after time seconds.
    Routine ScaleGroundBigger(Ref<SceneObject> ground, double time);
    static std::vector<Ref<SceneObject>> ListCopyOf(const std::vector<Ref<SceneObject>>& listToCopy) { return listToCopy; }

private:
    // Makes one copy at p and returns where the next copy of its row goes.
    Vec3 placeCopy(Vec3 p, Vec3 direction, std::vector<Ref<SceneObject>>& list);
    void shrinkRow(std::vector<Ref<SceneObject>>& row);
};

// On every tile: stops drawing the tile when its shrink clip ends (the clip's end operation).
class GroundController final : public BehaviourBase<GroundController> {
public:
    GroundController();
    void OnAnimationEnd();
};

}  // namespace vt
