#include "board/piece_feedback.h"

#include <cmath>

#include "board/snap_to_grid.h"
#include "engine/camera.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "platform/platform.h"

namespace vt {

namespace {

constexpr int kWatchFrames = 8;        // the check window ends in frame 6 after the release
constexpr double kSnapEaseTime = 0.08;  // from where the finger let go into the snapped cell
constexpr float kMarkLift = 0.02f;     // marks float just above the surface they lie on
constexpr float kCellHalf = 0.5f;      // the grid's cells are one unit wide and high
const Vec2 kShadowShift{-0.45f, -0.35f};  // x and z from a held block to its shadow

// The height a dropped piece is drawn at, u from 0 to 1: it falls, then hops once, a little.
constexpr float kSettleFall = 0.45f;
float settleHeight(float lift, float u) {
    constexpr float kFall = kSettleFall;
    if (u < kFall) return lift * (1.0f - (u / kFall) * (u / kFall));
    return lift * 0.16f * std::sin(3.14159265f * (u - kFall) / (1.0f - kFall));
}

}  // namespace

PieceFeedback::PieceFeedback() { bindOperation("dragEnd", &PieceFeedback::dragEnd); }

void PieceFeedback::awake() {
    hint_ = object().get<DrawHint>();
    if (!hint_) hint_ = &object().add<DrawHint>();
    lastPos_ = object().worldPosition();
    lastScale_ = object().localScale().x;
    for (const SlotColor& sc : slotColors) {
        if (glm::length(sc.slot - lastPos_) > 1e-3f) continue;
        for (SceneObject* part : object().children())
            if (BoxShape* shape = part->get<BoxShape>()) shape->color = sc.color;
        break;
    }
}

void PieceFeedback::onPointerDrag() {
    held_ = true;
    dragPos_ = object().worldPosition();
}

void PieceFeedback::dragEnd() {
    Vec3 pos = object().worldPosition();  // snapped already: snapToGrid comes first on the piece
    if (held_) {
        bounceStart_ = time();
        slideFrom_ = dragPos_ - pos;
        slideScaleFrom_ = 1.0f;
        slideStart_ = time();
        slideLength_ = kSnapEaseTime;
        sliding_ = false;
    }
    held_ = false;
    watchFrames_ = kWatchFrames;
    lastPos_ = pos;
}

void PieceFeedback::update() {
    Vec3 pos = object().worldPosition();
    const float size = object().localScale().x;
    if (!held_ && watchFrames_ > 0) {
        --watchFrames_;
        // Nothing but the placement check moves a piece that is not held: it was sent back.
        if (pos != lastPos_) {
            // Drawn from where and how big it was: the offset takes it back to where its place
            // (its origin) was, the scale to the size it had there.
            slideScaleFrom_ = size > 0.0f ? hint_->scale * lastScale_ / size : 1.0f;
            slideFrom_ = hint_->offset + (lastPos_ - pos);
            slideStart_ = time();
            slideLength_ = slideTime;
            sliding_ = true;
            bounceStart_ = -1;
            watchFrames_ = 0;
            if (SoundPlayer* sound = service<Platform>().sound) sound->play(rejectClip, true, 0.7f);
        }
    }
    lastPos_ = pos;
    lastScale_ = size;
    ease();
    if (held_)
        buildPreview();
    else
        preview_.clear();
    hint_->marks = preview_;
    // The watch counts frames and the eases run on game time: neither may be slept through.
    if (watchFrames_ > 0 || slideStart_ >= 0 || bounceStart_ >= 0) scene().stayAwake();
}

Vec3 PieceFeedback::towardsCamera() const {
    // Along the view ray a box keeps its pixels (the camera is orthographic): lifted that way, the
    // held piece is drawn over the cells it would land on, not a row above them as a lift
    // straight up looks under a tilted camera.
    const Camera* cam = scene().mainCamera();
    Vec3 back = cam ? -cam->forward() : Vec3(0.0f, 1.0f, 0.0f);
    if (back.y < 0.1f) return {0.0f, 1.0f, 0.0f};  // a camera near the horizon: straight up
    return back / back.y;
}

void PieceFeedback::ease() {
    double now = time();
    Vec3 offset(0.0f);
    float scale = 1.0f;
    bool onTop = held_;
    const Vec3 up = towardsCamera();
    if (held_) offset = up * lift;
    if (bounceStart_ >= 0) {
        float u = static_cast<float>((now - bounceStart_) / bounceTime);
        if (u >= 1.0f || bounceTime <= 0)
            bounceStart_ = -1;
        else if (u < kSettleFall)
            offset += up * settleHeight(lift, u);  // falls along the view ray: it stays in its cells
        else
            offset.y += settleHeight(lift, u);  // the little hop is seen as one
    }
    if (slideStart_ >= 0) {
        float u = static_cast<float>((now - slideStart_) / slideLength_);
        if (u >= 1.0f || slideLength_ <= 0) {
            slideStart_ = -1;
            sliding_ = false;
        } else {
            float rest = (1.0f - u) * (1.0f - u) * (1.0f - u);  // fast at first, gentle at the end
            offset += slideFrom_ * rest;
            scale += (slideScaleFrom_ - 1.0f) * rest;
            onTop = onTop || sliding_;
        }
    }
    hint_->offset = offset;
    hint_->scale = scale;
    hint_->onTop = onTop;
}

void PieceFeedback::buildPreview() {
    preview_.clear();
    PhysicsWorld& physics = scene().physics();
    const SceneObject& root = object();
    Vec3 delta = snapPosition(root.worldPosition()) - root.worldPosition();
    // A shadow lies on the first surface below (a hole's floor, a raised top, the table).
    auto surfaceBelow = [&](Vec3 at, float fallback) {
        auto hit = physics.raycastDown(at, 20.0f, &root);
        return (hit ? at.y - hit->distance : fallback) + kMarkLift;
    };
    for (const SceneObject* part : root.children()) {
        const BoxVolume* volume = part->get<BoxVolume>();
        if (!volume || !volume->isLive()) continue;
        WorldBox now = volume->worldBox();
        WorldBox landed{now.min + delta, now.max + delta};
        Vec3 c = (landed.min + landed.max) * 0.5f;
        float size = std::max(landed.max.x - landed.min.x, landed.max.z - landed.min.z) + 0.04f;
        bool blocked = physics.overlapsAny(landed, &root);
        GroundMark cell;
        // The landing cell's mark lies on the top of the cell the block would fill, where the
        // dropped piece's top face will be: on a hole's floor it would look a cell too low.
        cell.centre = {c.x, c.y + kCellHalf + kMarkLift, c.z};
        cell.size = size;
        cell.color = blocked ? blockedColor : freeColor;
        cell.style = blocked ? GroundMark::Style::crossed : GroundMark::Style::outline;
        preview_.push_back(cell);

        // The held piece is drawn on its own pixels, so what says it is lifted is its shadow: cast
        // away from the key light (from the right and the front), it peeks out at the top left.
        Vec3 under = (now.min + now.max) * 0.5f + Vec3(kShadowShift.x, 0.0f, kShadowShift.y);
        GroundMark shadow;
        shadow.centre = {under.x, surfaceBelow({under.x, now.max.y + 1.0f, under.z}, now.min.y), under.z};
        shadow.size = size;
        shadow.color = {0.0f, 0.0f, 0.0f, 0.38f};
        shadow.style = GroundMark::Style::shadow;
        preview_.push_back(shadow);
    }
}

}  // namespace vt
