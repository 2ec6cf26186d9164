#pragma once
// Input state for one frame. The front end (desktop window or headless script) feeds events
// before the frame; the frame's pointer phase consumes them in order.
#include <string>
#include <vector>

#include "engine/math.h"

namespace vt {

struct PointerEvent {
    enum class Kind { press, move, release };
    Kind kind;
    Vec2 pixel;  // screen pixels, y downwards from the top
};

// The keys of keyboard and controller play (the back key has its own call). Enter and Space are
// both confirm; Shift+Tab is previous.
enum class Key { tab, previous, left, right, up, down, confirm };

class Input {
public:
    // Feeding (front end).
    void backKey() { backPressed_ = true; }
    void pointerPress(Vec2 px) { events_.push_back({PointerEvent::Kind::press, px}); }
    void pointerMove(Vec2 px) { events_.push_back({PointerEvent::Kind::move, px}); }
    void pointerRelease(Vec2 px) { events_.push_back({PointerEvent::Kind::release, px}); }
    // Presses and releases the named button widget in the next pointer phase.
    void pressWidget(std::string name) { widgetPresses_.push_back(std::move(name)); }
    void keyPress(Key k) { keysDown_ |= 1u << static_cast<unsigned>(k); }
    // Notches of the mouse wheel: positive towards the player (scrolling down), negative away.
    void wheel(int steps) { wheel_ += steps; }

    // Reading (game).
    bool backKeyDown() const { return backPressed_; }  // went down during this frame
    bool keyDown(Key k) const { return (keysDown_ >> static_cast<unsigned>(k)) & 1u; }  // the same
    int wheelSteps() const { return wheel_; }  // turned during this frame
    // A layer drawn over the game (a modal dialog, a service's own screen) that answered the back key
    // takes it, so nothing under it sees it this frame.
    void takeBackKey() { backPressed_ = false; }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    Vec2 pointerPressPosition() const { return pressedAt_; }  // where the pointer last went down
    // A press of this frame went to a shown button: it was meant for the button, not the scene.
    bool pointerPressedOnWidget() const { return pressedOnWidget_; }

private:
    friend class Scene;
    friend class PointerDispatch;
    std::vector<PointerEvent> events_;
    std::vector<std::string> widgetPresses_;
    Vec2 pointer_{0.0f};
    Vec2 pressedAt_{0.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool pressedOnWidget_ = false;  // cleared at the start of each pointer phase
    bool backPressed_ = false;
    unsigned keysDown_ = 0;
    int wheel_ = 0;
};

}  // namespace vt
