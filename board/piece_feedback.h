#pragma once
// What a player sees and hears of a piece beyond where it lies: while held it is drawn lifted
// towards the camera (on its own pixels, over the columns) with a soft shadow, and the cells it would snap to are outlined (green where it
// would stay, red and crossed where it would be sent back); a piece sent back slides to its slot
// with a soft sound, shrinking back to its waiting size on the way; a dropped piece settles with a
// small bounce.
//
// Only the piece's DrawHint changes. Where the piece lies, when its drop is decided and what the
// count does stay with dragObj and snapToGrid: this behaviour watches them and eases the picture.
#include <vector>

#include "engine/behaviour.h"
#include "engine/draw_hint.h"
#include "engine/math.h"
#include "engine/object_ref.h"

namespace vt {

// A colour for the pieces that appear at one spawn slot.
struct SlotColor {
    Vec3 slot{0.0f};
    Color color{1.0f};
};

class PieceFeedback final : public BehaviourBase<PieceFeedback> {
public:
    // A piece created at one of these slots takes its colour, so that the pieces of a level, which
    // fill the slots in turn, differ from their neighbours whatever their shapes.
    std::vector<SlotColor> slotColors;
    float lift = 1.4f;         // world units a held piece is drawn above where it is, towards the camera
    float slideTime = 0.25f;   // seconds a piece sent back takes to reach its slot on the screen
    float bounceTime = 0.35f;  // seconds a dropped piece takes to settle
    Color freeColor{0.20f, 0.85f, 0.35f, 1.0f};
    Color blockedColor{0.95f, 0.22f, 0.20f, 1.0f};
    const char* rejectClip = "wrongmove";

    PieceFeedback();

    void awake() override;
    void update() override;
    void onPointerDrag() override;
    void dragEnd();

    bool held() const { return held_; }
    // The cells the held piece would snap to, as drawn; empty when not held.
    const std::vector<GroundMark>& preview() const { return preview_; }

private:
    void buildPreview();
    void ease();
    Vec3 towardsCamera() const;  // the way of the lift, one unit high


    Ref<DrawHint> hint_;
    bool held_ = false;
    int watchFrames_ = 0;  // frames left in which a jump of the piece is a rejection to ease
    Vec3 lastPos_{0.0f};   // where the piece lay in the last update
    float lastScale_ = 1.0f;  // its size in the last update
    Vec3 dragPos_{0.0f};   // where the last drag step left it, before the drop's snap
    Vec3 slideFrom_{0.0f};  // the drawing's offset when the slide began
    float slideScaleFrom_ = 1.0f;  // and its size against the piece's own: a held piece is full size
    double slideStart_ = -1;
    double slideLength_ = 0;
    bool sliding_ = false;  // a slide back to the slot (drawn over everything), not the snap's
    double bounceStart_ = -1;
    std::vector<GroundMark> preview_;
};

}  // namespace vt
