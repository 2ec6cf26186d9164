#include "board/move_up.h"

#include <cmath>
#include <sstream>

#include "engine/scene_object.h"

namespace vt {

moveUp::moveUp() {
    bindOperation("resetPos", &moveUp::resetPos);
    bindOperation("reStart", &moveUp::reStart);
    bindOperation("raiseNow", &moveUp::raiseNow);
}

float moveUp::localY() const { return object().localPosition().y; }

void moveUp::setLocalY(float y) {
    Vec3 p = object().localPosition();
    p.y = y;
    object().setLocalPosition(p);
}

void moveUp::awake() { targetY = localY(); }

// Creation both enables and starts the behaviour, so a new column runs two lowering routines.
void moveUp::onEnable() { start(_moveDown()); }
void moveUp::onStart() { start(_moveDown()); }

void moveUp::resetPos() {
    raiseme = false;
    snapToLow = true;
    start(_moveDown());
}

void moveUp::reStart() {
    raiseme = true;
    snapToLow = false;
    start(_moveDown());
}

void moveUp::raiseNow() { start(_raiseNow()); }

Routine moveUp::_moveDown() {
    if (!snapToLow) {
        while (localY() > standbyY) {
            setLocalY(localY() - speed * static_cast<float>(frameTime()));
            co_await nextFrame();
        }
    }
    setLocalY(standbyY);
    co_await nextFrame();
    if (raiseme) start(_moveUp());
}

Routine moveUp::_moveUp() {
    while (localY() < targetY) {
        setLocalY(localY() + speed * static_cast<float>(frameTime()));
        co_await nextFrame();
    }
    setLocalY(targetY);
    co_await nextFrame();
}

Routine moveUp::_raiseNow() {
    bool was = raiseme;
    raiseme = true;
    co_await start(_moveUp());
    raiseme = was;
}

std::string formatNumber(float v) {
    std::ostringstream out;
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f)
        out << static_cast<long long>(v);
    else
        out << v;
    return out.str();
}

void renameCols::awake() {
    Vec3 p = object().localPosition();
    object().setName(formatNumber(p.x) + "," + formatNumber(p.z));
}

}  // namespace vt
