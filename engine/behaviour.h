#pragma once
// A behaviour is game logic attached to a scene object.
//
// Life cycle, in order: awake() when created (the object first becomes active in a loaded scene),
// onEnable() every time it becomes live, onStart() once before its first update(), update() and
// lateUpdate() every frame while live, onDisable() when it stops being live, onDestroy() when the
// object is freed. Destroying an object stops its behaviours' routines at once.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/lifeline.h"
#include "engine/component.h"
#include "engine/events.h"
#include "engine/game.h"
#include "engine/routine.h"

namespace vt {

struct Overlap;
class Log;
class Input;
class Random;

class Behaviour : public Component {
public:
    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    // One call for every overlap a physics step reports with one of this object's volumes.
    virtual void onOverlap(const Overlap&) {}
    // Pointer events for a volume of this object: drag every frame after the press until the
    // release, release once, click when the release is over the pressed volume.
    virtual void onPointerDrag() {}
    virtual void onPointerRelease() {}
    virtual void onPointerClick() {}

    // Step routines. The first step runs inside this call.
    RoutineHandle start(Routine routine);
    // Ends every routine of this behaviour for good; their locals are destroyed before this returns
    // (a routine that is itself running is destroyed when it next suspends).
    void stopAllRoutines();

    // Runs the named operation once, delay seconds of game time from now. Never cancels another.
    // A name this behaviour has no operation for is refused here (std::invalid_argument), not
    // when the call falls due.
    void invoke(const std::string& operation, double delay);
    // Runs the named operation now; false when this behaviour has none of that name.
    bool callOperation(std::string_view operation);
    bool hasOperation(std::string_view operation) const;

    // Short ways to the scene's facilities.
    double time() const;
    double frameTime() const;
    Random& random() const;
    Input& input() const;
    Log& log() const;
    Game& game() const;
    // A service of the running game (the platform bundle, say); a missing one throws.
    template <class T>
    T& service() const {
        return game().get<T>();
    }
    // The one T of this scene, else of the running game; null when there is none or it is gone. A
    // game's instance may live in another scene of the game: look it up when it is needed rather
    // than keep its Ref past that scene's life.
    template <class T>
    auto instanceOf() const {
        return sceneInstances().template getHereOr<T>(game().instances());
    }
    // Level events and the like (engine/events.h): this behaviour hears every E its scene publishes
    // until its object is destroyed.
    template <class E, class F>
    void listen(F fn) {
        events().template listen<E>(*this, std::function<void(const E&)>(std::move(fn)));
    }
    template <class E>
    void publish(const E& event) const {
        events().publish(event);
    }

    bool started() const { return started_; }
    Behaviour* asBehaviour() override { return this; }

    // Which per-frame steps this kind of behaviour has (BehaviourBase works it out from the class):
    // the scene steps only those.
    enum Steps : unsigned { kUpdates = 1, kLateUpdates = 2 };
    virtual unsigned steps() const { return kUpdates | kLateUpdates; }

protected:
    // Wraps a callback handed to a service, which may answer after this behaviour is destroyed or
    // after its whole scene is gone: such a late answer is dropped.
    template <class F>
    auto whileAlive(F f) {
        return lifeline_.guard([this, f = std::move(f)](auto&&... args) mutable {
            if (!objectDestroyed()) f(std::forward<decltype(args)>(args)...);
        });
    }

    bool objectDestroyed() const;
    InstanceRegistry& sceneInstances() const;
    EventBus& events() const;

    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), operations_(other.operations_) {}

    // Makes a member function callable by name (delayed calls, named messages, buttons).
    template <class T>
    void bindOperation(std::string name, void (T::*fn)()) {
        operations_.emplace_back(std::move(name), [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); });
    }

private:
    friend class Scene;
    void liveChanged(bool live) override { live ? onEnable() : onDisable(); }
    void created() override { awake(); }
    void freed() override { onDestroy(); }
    void destroyMarked() override { stopAllRoutines(); }

    std::vector<std::pair<std::string, std::function<void(Behaviour&)>>> operations_;
    bool started_ = false;
    Lifeline lifeline_;  // a copy made from a template gets its own
};

// The base of every concrete behaviour: a class that declares no update() or lateUpdate() of its
// own is never called for them.
template <class Derived>
class BehaviourBase : public Cloneable<Derived, Behaviour> {
public:
    unsigned steps() const override {
        // A class derived from Derived could declare steps that this would not see.
        static_assert(std::is_final_v<Derived>, "a behaviour class is final");
        constexpr bool updates = !std::is_same_v<decltype(&Derived::update), void (Behaviour::*)()>;
        constexpr bool lateUpdates = !std::is_same_v<decltype(&Derived::lateUpdate), void (Behaviour::*)()>;
        return (updates ? Behaviour::kUpdates : 0u) | (lateUpdates ? Behaviour::kLateUpdates : 0u);
    }
};

}  // namespace vt
