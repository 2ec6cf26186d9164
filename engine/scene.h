#pragma once
// The scene: owns the objects, runs the frame, keeps the clock, routines and delayed calls.
//
// One frame, in this order:
//   1. physics steps (zero or more at the fixed rate) with their overlap reports
//   2. pointer events (widgets first, then volumes)
//   3. onStart of behaviours that have not started, then update of every live behaviour
//   4. routines whose wait has ended, then delayed calls that are due
//   5. lateUpdate, drawing, end-of-frame routines, then freeing of destroyed objects
// Lists are copied before they are walked, so objects may be created or destroyed during a step.
#include <cstdint>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/events.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/physics_world.h"
#include "engine/pointer_dispatch.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

namespace vt {

class Camera;

enum class FramePhase { idle, physics, pointer, update, routines, lateUpdate, endOfFrame };

class Scene {
public:
    // A scene of a running game: its services, its game-wide instances and its log are the game's.
    explicit Scene(Game& game, uint64_t seed = 1);
    // A lone scene that is a game of its own around one service bundle (tests, tools).
    template <class Services>
        requires(!std::is_base_of_v<Game, std::decay_t<Services>>)
    explicit Scene(Services services, uint64_t seed = 1) : Scene(Game::around(std::move(services)), seed) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Objects.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A stored object tree that is never in play; copied into the scene by instantiate().
    SceneObject& createTemplate(std::string name);
    SceneObject& createTemplatePart(std::string name, SceneObject& templateParent);
    // Copies a template (parts, components, field values, tag) to a world position and rotation.
    SceneObject& instantiate(const SceneObject& tmpl, Vec3 position, Quat rotation);
    void destroy(SceneObject& obj);

    // Lookups see active, not destroyed objects only, in creation order.
    SceneObject* find(std::string_view name) const;
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    SceneObject* findById(ObjectId id) const;  // also inactive ones; null once destroyed
    bool lives(ObjectId id) const;              // an object or template, not destroyed (see Ref)
    std::vector<SceneObject*> objects() const;  // every live object, active or not
    // Kept between calls until a change of what is live (which every added component, made or
    // destroyed object calls): the game asks for these in every frame.
    template <class T>
    std::vector<T*> componentsOf() const {
        static const char key = 0;
        TypedList& list = typed_[&key];
        if (list.stamp != livenessStamp_ || !list.valid) {
            list.items.clear();
            for (auto& o : objects_)
                if (!o->destroyed_)
                    for (auto& c : o->components_)
                        if (auto* t = componentCast<T>(c.get())) list.items.push_back(t);
            list.stamp = livenessStamp_;
            list.valid = true;
        }
        std::vector<T*> out;
        out.reserve(list.items.size());
        for (void* p : list.items) out.push_back(static_cast<T*>(p));
        return out;
    }

    // Creates (awake, onEnable) every object made so far; later objects are created as they come.
    void load();
    bool loaded() const { return loaded_; }

    // Runs one frame of dt seconds of game time. A dt that is not finite or is negative is logged
    // as an error and taken as 0 (the frame still runs). Called while a frame runs (from a hook,
    // a routine, a delayed call), it throws std::logic_error and does nothing.
    void frame(double dt);
    // Called first in every frame: outside services deliver their answers here.
    std::function<void()> onFrameStart;
    // Called after lateUpdate, before the end-of-frame routines. A throw from either hook is
    // logged and the frame goes on.
    std::function<void()> onDraw;

    // Clock and random numbers.
    double time() const { return time_; }
    double frameTime() const { return frameTime_; }
    double realTimeSinceStart() const { return realClock_ ? realClock_() : time_; }
    void setRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
    unsigned long long frameIndex() const { return frameIndex_; }
    FramePhase phase() const { return phase_; }
    Random& random() { return random_; }

    Input& input() { return input_; }
    Game& game() const { return game_; }
    // A service of the game (see Game::get): a missing one is a wiring fault and throws.
    template <class T>
    T& service() const {
        return game_.get<T>();
    }
    Log& log() const { return game_.log(); }
    // The single instances of this scene (the game's own are game().instances()).
    InstanceRegistry& instances() { return instances_; }
    const InstanceRegistry& instances() const { return instances_; }
    EventBus& events() { return events_; }
    // The one T of this scene, else of its game (see InstanceRegistry::get); null when none lives.
    template <class T>
    auto instanceOf() const {
        return instances_.getHereOr<T>(game_.instances());
    }
    PhysicsWorld& physics() { return physics_; }

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    Camera* mainCamera() const;

    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void quit() { quitRequested_ = true; }
    // True while the destructor runs the destroy hooks: nothing new is created then.
    bool tearingDown() const { return tearingDown_; }
    bool quitRequested() const { return quitRequested_; }

    // Routines and delayed calls (behaviours reach these through their own members).
    RoutineHandle startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(Behaviour& owner);
    // Throws std::invalid_argument when owner has no operation of that name.
    void invoke(Behaviour& owner, std::string operation, double delay);

    // For a loop that may sleep between frames: the game time before which no frame can change
    // anything unless input or an outside answer comes first. time() itself when something changes
    // by itself from frame to frame (a routine waiting for the next frame, a behaviour yet to start,
    // a body in motion or an overlap being reported, a held pointer, pending input, a behaviour that
    // asked to stay awake) and in the frame after any news, so that every update and poll sees what
    // it left; infinity when nothing waits at all. Read between frames.
    double nextDeadline() const;
    // For behaviours whose update changes things by itself, asked again in every frame it holds:
    // stayAwake() when the next frame must come at once (an animation, a count of frames),
    // wakeAt(t) when the next change is due at game time t (a notice that hides after a while).
    // Both lapse at the start of the next frame.
    void stayAwake() { awakeAsked_ = true; }
    void wakeAt(double gameTime);

    // Whatever may change which behaviours are live (an object made, destroyed, freed, moved
    // under another parent or (de)activated, a component added, created or (dis)abled) calls this:
    // the list of live behaviours is built again before it is next walked.
    void livenessChanged() {
        liveValid_ = false;
        ++livenessStamp_;
    }
    // Counts every such change: what keeps a list of live things can tell whether it still holds.
    uint64_t livenessStamp() const { return livenessStamp_; }
    // Counts the changes of transforms (see SceneObject::movedAt).
    uint64_t transformStamp() const { return transformStamp_; }
    uint64_t nextTransformStamp() { return ++transformStamp_; }

    // Something from outside (an answer of a service) changed the game in this frame, as input would.
    void markActive() { activeFrame_ = true; }
    // Frames in a row, up to the last one, in which nothing happened but polls and updates: 0 when
    // the last frame had input, a start, an ended wait, a delayed call, an answer, motion or a
    // behaviour that stayed awake.
    unsigned long long quietFrames() const { return quietFrames_; }

    // Waits end this close to their due time, so that 120 frames of 1/60 s end a 2 s wait.
    static constexpr double kTimeTolerance = 1e-6;

    // For the routine awaiters.
    void suspendFor(RoutineState& s, RoutineWait wait, double seconds = 0);
    void waitOn(RoutineState& waiter, RoutineState& awaited);

private:
    Scene(std::unique_ptr<Game> own, uint64_t seed);
    friend class SceneObject;
    friend class PointerDispatch;
    struct DelayedCall {
        ObjectId object;
        Behaviour* owner;
        std::string operation;
        double due;
        unsigned long long notBefore;
    };

    struct TypedList {
        uint64_t stamp = 0;
        bool valid = false;
        std::vector<void*> items;  // each a T* of the list's type
    };
    struct TagList {
        uint64_t stamp = 0;
        std::vector<SceneObject*> items;
    };

    SceneObject& makeObject(std::string name, SceneObject* parent, bool isTemplate);
    SceneObject& copyTree(const SceneObject& src, SceneObject* parent);
    void createTree(SceneObject& root);
    void resume(std::shared_ptr<RoutineState> s);
    void finish(std::shared_ptr<RoutineState> s, bool resumeWaitersNow);
    void runRoutines(bool endOfFramePhase);
    void runDelayedCalls();
    void runUpdates();
    void runLateUpdates();
    void dispatchPointer();
    void freeDestroyed();
    void refreshLive() const;

    std::unique_ptr<Game> ownGame_;  // a lone scene's game; null in a game's stack
    Game& game_;
    InstanceRegistry instances_;
    EventBus events_{*this};
    Random random_;
    Input input_;
    PhysicsWorld physics_;
    PointerDispatch pointer_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::unordered_map<ObjectId, SceneObject*> index_;  // every object and template until it is freed
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> delayed_;
    std::function<double()> realClock_;
    ObjectId nextId_ = 1;
    double time_ = 0;
    double frameTime_ = 0;
    unsigned long long frameIndex_ = 0;
    FramePhase phase_ = FramePhase::idle;
    Vec2 screen_{540.0f, 960.0f};
    int targetFrameRate_ = -1;
    bool loaded_ = false;
    bool inFrame_ = false;  // frame() is running
    bool quitRequested_ = false;
    bool hasDestroyed_ = false;
    bool tearingDown_ = false;  // in the destructor: hooks may not create objects
    // Every live behaviour in object and component order; those with a per-frame update, with a
    // late update, and those not yet started, in the same order.
    mutable std::vector<Behaviour*> live_, updaters_, lateUpdaters_, unstarted_;
    mutable bool liveValid_ = false;
    uint64_t livenessStamp_ = 0;
    mutable std::unordered_map<const void*, TypedList> typed_;  // componentsOf, by type
    mutable std::map<std::string, TagList, std::less<>> tagged_;  // findWithTag, by tag
    uint64_t transformStamp_ = 0;
    bool awakeAsked_ = false;   // stayAwake() in this frame
    bool activeFrame_ = false;  // this frame did more than polls and updates: input, a start, a wait ended...
    unsigned long long quietFrames_ = 0;  // frames in a row that were not active
    double wakeAt_ = std::numeric_limits<double>::infinity();  // earliest wakeAt() in this frame, infinity for none
};

}  // namespace vt
