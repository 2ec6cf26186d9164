/*
 * Replays one frame's queued widget presses and pointer events in arrival order and turns them
 * into button clicks or into drag, release and click calls on behaviours. A press stores the id of
 * what it hit, a button first or else the object found by the physics pick, and the matching
 * release looks that id up again, so a target destroyed in between is not found. Handlers run
 * through a guard that logs what they throw. The held flag and press position live in the scene's
 * Input, which the frame loop also reads and resets.
 */
#include "engine/pointer_dispatch.h"

#include <exception>
#include <string>

#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

namespace {

// A handler that throws ends that handler only: the error goes to the log and the frame goes on.
template <class F>
void guardedEvent(Scene& scene, const SceneObject& obj, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        scene.log().error(std::string(what) + " on " + obj.name() + " failed: " + e.what());
    } catch (...) {
        scene.log().error(std::string(what) + " on " + obj.name() + " failed");
    }
}

}  // namespace

void sendPointerEvent(SceneObject& obj, PointerEventKind kind) {
    if (obj.destroyed()) return;
    for (Behaviour* b : obj.getAll<Behaviour>()) {
        // Asked just before each call, because an earlier handler may have disabled this behaviour
        // or destroyed the object.
        if (!b->isLive()) continue;
        guardedEvent(obj.scene(), obj, "pointer event", [&] {
            switch (kind) {
            case PointerEventKind::drag: b->onPointerDrag(); break;
            case PointerEventKind::release: b->onPointerRelease(); break;
            case PointerEventKind::click: b->onPointerClick(); break;
            }
        });
    }
}

Button* PointerDispatch::buttonAt(Scene& scene, Vec2 px) {
    Button* best = nullptr;
    for (Button* b : scene.componentsOf<Button>()) {
        if (!b->shown() || !b->interactable || !b->screenRect(scene.screenSize()).contains(px)) continue;
        // With >= the later button wins a tie: layers 1, 3, 3 in walk order give the third.
        if (!best || b->layer >= best->layer) best = b;
    }
    return best;
}

void PointerDispatch::clickButton(Button& b) {
    if (b.onClick) guardedEvent(b.scene(), b.object(), "button", [&] { b.onClick(); });
}

void PointerDispatch::press(Scene& scene, Vec2 px) {
    if (Button* b = buttonAt(scene, px)) {
        scene.input_.pressedOnWidget_ = true;
        b->pressed_ = true;
        // An id is kept rather than a pointer, since the object may be freed in a frame between
        // press and release.
        pressedButton_ = b->object().id();
        return;
    }
    SceneObject* hit = scene.physics().pick(scene, px);
    pressedObject_ = hit ? hit->id() : 0;
}

void PointerDispatch::release(Scene& scene, Vec2 px) {
    if (SceneObject* obj = scene.findById(pressedButton_)) {
        if (Button* b = obj->get<Button>()) {
            b->pressed_ = false;
            // Compares the two end points, not the path travelled. At widget scale 2 the pointer
            // may end up to 2 * kTapSlop away and still click.
            bool moved = b->dragCancelsClick && glm::length(px - scene.input_.pressedAt_) > kTapSlop * widgetScale(scene.screenSize());
            if (!moved && b->shown() && b->interactable && b->screenRect(scene.screenSize()).contains(px)) clickButton(*b);
        }
    }
    pressedButton_ = 0;
    if (SceneObject* obj = scene.findById(pressedObject_)) {
        pressedObject_ = 0;
        sendPointerEvent(*obj, PointerEventKind::release);
        // The object is only marked if a release handler destroyed it, so obj can still be read
        // here. A click needs the pointer to lift over the same object it went down on.
        if (scene.physics().pick(scene, px) == obj && !obj->destroyed()) sendPointerEvent(*obj, PointerEventKind::click);
    }
    pressedObject_ = 0;
}

void PointerDispatch::dispatch(Scene& scene) {
    Input& in = scene.input_;
    // Both queues are emptied before their handlers run, so an entry queued by a handler waits for
    // the next dispatch.
    auto names = std::move(in.widgetPresses_);
    in.widgetPresses_.clear();
    for (auto& name : names) {
        SceneObject* obj = scene.find(name);
        Button* b = obj ? obj->get<Button>() : nullptr;
        if (b && b->shown() && b->interactable)
            clickButton(*b);
        else
            scene.log().error("no shown button named " + name);
    }

    auto events = std::move(in.events_);
    in.events_.clear();
    in.pressedOnWidget_ = false;
    bool movedWhileHeld = false;
    // When the pointer was up at the start, a press, move and release within one frame send no
    // drag.
    bool heldAtStart = in.held_;
    for (auto& ev : events) {
        in.pointer_ = ev.pixel;
        switch (ev.kind) {
        case PointerEvent::Kind::press:
            if (in.held_) release(scene, ev.pixel);  // a lost release: end the old press first
            in.held_ = true;
            // Holds the drag at the end of this function back until the next frame; Scene::frame()
            // clears it.
            in.pressedThisFrame_ = true;
            in.pressedAt_ = ev.pixel;
            press(scene, ev.pixel);
            break;
        case PointerEvent::Kind::move:
            // A move sends nothing itself, so ten moves during a held frame still give one drag.
            if (in.held_) movedWhileHeld = true;
            break;
        case PointerEvent::Kind::release:
            if (!in.held_) break;
            // The finger lifts where it last was: one last drag step there before the release.
            if (movedWhileHeld && heldAtStart)
                if (SceneObject* obj = scene.findById(pressedObject_)) sendPointerEvent(*obj, PointerEventKind::drag);
            in.held_ = false;
            release(scene, ev.pixel);
            break;
        }
    }
    // Drag every frame after the press while the pointer is held, wherever it is.
    if (in.held_ && !in.pressedThisFrame_)
        if (SceneObject* obj = scene.findById(pressedObject_)) sendPointerEvent(*obj, PointerEventKind::drag);
}

}  // namespace vt
