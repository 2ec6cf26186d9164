#pragma once
// Keeps a piece on whole board units and decides, after a drop, whether it may stay.
//
// The check window counts frames from the release (frame 0): checktrigger is set at the end of
// frame 3, so only the overlap reports of the physics steps of frames 4, 5 and 6 can send the
// piece back, and the decision comes at the end of frame 6, after that frame's physics.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace vt {

// Round half to even, whatever the floating-point rounding mode: 2.5 -> 2, -3.5 -> -4.
float roundHalfEven(float v);
// x and z to whole numbers, y kept.
Vec3 snapPosition(Vec3 p);

class snapToGrid final : public BehaviourBase<snapToGrid> {
public:
    Vec3 startpos{0.0f};        // where a rejected piece returns; fixed at creation
    Vec3 startscale{1.0f};      // the size it waits there at (a drag makes it full size); fixed at creation
    bool nomatch = false;       // an overlap was seen in this check window
    bool inplace = false;       // counted out of piecestogo
    bool checktrigger = false;  // the overlap test is armed
    bool deciding = false;      // a drop is being checked (from dragEnd to the decision)

    snapToGrid();

    void awake() override;  // the first snap; startpos
    void dragEnd();
    void onOverlap(const Overlap&) override;

    Routine Released();

    // Back to where the piece appeared, at the size it had there, as a rejected drop goes, and
    // counted back into piecestogo when it was placed. Refused (false) while a drop is being
    // checked, so that the count is never changed twice for one piece.
    bool sendHome();

private:
    void snap();
    void goHome();
};

}  // namespace vt
