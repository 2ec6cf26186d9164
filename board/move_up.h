#pragma once
// Moves a board column (or the board base) between its raised and its standby height.
// Only the local y changes. Routines started here are never stopped by this behaviour: a newer
// one runs beside an older one, and both move the column in the same frame.
#include "engine/behaviour.h"

namespace vt {

class moveUp final : public BehaviourBase<moveUp> {
public:
    float targetY = 0;     // raised height: the local height at creation
    float standbyY = 0;    // scene setting
    float speed = 1;       // local height units per second
    bool raiseme = false;  // rise to targetY after the next descent
    bool snapToLow = false;

    moveUp();

    void awake() override;
    void onEnable() override;
    void onStart() override;

    void resetPos();
    void reStart();
    void raiseNow();

    Routine _moveDown();
    Routine _moveUp();
    Routine _raiseNow();

private:
    void setLocalY(float y);
    float localY() const;
};

// Names a board column by its cell: local x, a comma, local z ("3,7").
class renameCols final : public BehaviourBase<renameCols> {
public:
    void awake() override;
};

// How a number prints by default: whole numbers without a fraction.
std::string formatNumber(float v);

}  // namespace vt
