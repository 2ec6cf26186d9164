#include "board/snap_to_grid.h"

#include <cmath>

#include "board/piece_count.h"
#include "board/piece_events.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "platform/platform.h"

namespace vt {

float roundHalfEven(float v) {
    if (!std::isfinite(v)) return v;
    float down = std::floor(v);
    float rest = v - down;  // exact for every float
    if (rest > 0.5f) return down + 1.0f;
    if (rest < 0.5f) return down;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

Vec3 snapPosition(Vec3 p) { return {roundHalfEven(p.x), p.y, roundHalfEven(p.z)}; }

snapToGrid::snapToGrid() { bindOperation("dragEnd", &snapToGrid::dragEnd); }

void snapToGrid::snap() { object().setWorldPosition(snapPosition(object().worldPosition())); }

void snapToGrid::awake() {
    snap();
    startpos = object().worldPosition();
    startscale = object().localScale();
}

void snapToGrid::goHome() {
    object().setLocalScale(startscale);
    object().setWorldPosition(startpos);
}

void snapToGrid::dragEnd() {
    if (Body* body = object().get<Body>())
        body->sleep();
    else
        log().error("dragEnd of " + object().name() + ": the piece has no physics body");
    snap();
    deciding = true;
    start(Released());
}

bool snapToGrid::sendHome() {
    if (deciding) return false;
    goHome();
    if (inplace) {
        inplace = false;
        if (int32_t* piecestogo = pieceCountIn(scene())) ++*piecestogo;
        publish(PieceSentBack{object().id()});
    }
    return true;
}

Routine snapToGrid::Released() {
    co_await nextFrame();  // frame 1
    co_await nextFrame();  // frame 2
    co_await nextFrame();  // frame 3
    checktrigger = true;
    co_await nextFrame();  // frame 4
    co_await nextFrame();  // frame 5
    co_await nextFrame();  // frame 6

    int32_t* piecestogo = pieceCountIn(scene());
    bool wasInPlace = inplace;
    bool refused = nomatch;
    if (!nomatch) {
        if (SoundPlayer* sound = service<Platform>().sound) sound->play("rightmove", true, 1.0f);
        if (piecestogo && !inplace) --*piecestogo;
        inplace = true;
    } else if (piecestogo && inplace) {
        inplace = false;
        ++*piecestogo;
    }
    checktrigger = false;
    nomatch = false;
    deciding = false;
    // Told once the piece's own state is settled, so that a listener reads it as it now stands.
    if (inplace && !wasInPlace) publish(PiecePlaced{object().id()});
    if (!inplace && wasInPlace) publish(PieceSentBack{object().id()});
    if (refused) publish(PieceRefused{object().id()});
}

void snapToGrid::onOverlap(const Overlap&) {
    if (!checktrigger) return;
    goHome();
    nomatch = true;
    checktrigger = false;  // back at most once per window, however many overlaps come
}

}  // namespace vt
