#include "engine/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/camera.h"
#include "engine/hook_guard.h"
#include "engine/object_ref.h"

namespace vt {

// Rethrows to reach the message, so e must not be null; finish() tests that before calling.
std::string describeException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

Scene::Scene(Game& game, uint64_t seed) : game_(game), random_(seed) {}

Scene::Scene(std::unique_ptr<Game> own, uint64_t seed) : ownGame_(std::move(own)), game_(*ownGame_), random_(seed) {}

Scene::~Scene() {
    // Routine frames go first: their locals may refer to objects.
    for (auto& r : routines_)
        if (r->handle) {
            r->handle.destroy();
            r->handle = nullptr;
            r->finished = true;
        }
    routines_.clear();
    // Every object is freed with the scene: behaviours see their destroy hook (and give back the
    // single instances they registered) while all objects still exist. A hook may still add
    // components to its object (index loops: the vectors may grow), but no new object: creation
    // is refused from here on.
    tearingDown_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->created_) guardedHook(*this, "destroy", o, [&] { c->freed(); });
        }
    }
    index_.clear();
    objects_.clear();
    templates_.clear();
    // What a destroy hook did not give back goes now: the registries never name a freed object.
    game_.instances().forget(*this);
}

SceneObject& Scene::makeObject(std::string name, SceneObject* parent, bool isTemplate) {
    if (tearingDown_) throw std::logic_error("cannot create " + name + ": the scene is being destroyed");
    std::unique_ptr<SceneObject> obj(new SceneObject(*this, nextId_++, std::move(name), isTemplate));
    SceneObject& ref = *obj;
    (isTemplate ? templates_ : objects_).push_back(std::move(obj));
    // Templates are indexed too, so lookups by id must filter them where they are not wanted.
    index_.emplace(ref.id_, &ref);
    livenessChanged();
    ref.movedAt_ = nextTransformStamp();  // a new object is a change of what stands where
    if (parent) ref.setParent(parent);
    return ref;
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    // A child of a template becomes a template itself, which keeps it out of objects_ and so out
    // of the updates.
    if (parent && parent->isTemplate()) return makeObject(std::move(name), parent, true);
    return makeObject(std::move(name), parent, false);
}

SceneObject& Scene::createTemplate(std::string name) { return makeObject(std::move(name), nullptr, true); }

SceneObject& Scene::createTemplatePart(std::string name, SceneObject& templateParent) {
    return makeObject(std::move(name), &templateParent, true);
}

// Makes ordinary objects even when src is a template, and leaves out destroyed children. No
// creation hook runs here: instantiate() calls createTree() once the whole tree stands, so hooks
// find their children in place.
SceneObject& Scene::copyTree(const SceneObject& src, SceneObject* parent) {
    SceneObject& dst = makeObject(src.name_, parent, false);
    dst.tag_ = src.tag_;
    dst.position_ = src.position_;
    dst.rotation_ = src.rotation_;
    dst.scale_ = src.scale_;
    dst.movedAt_ = nextTransformStamp();
    dst.active_ = src.active_;
    for (auto& c : src.components_) {
        auto copy = c->clone();
        copy->object_ = &dst;
        dst.components_.push_back(std::move(copy));
    }
    for (SceneObject* child : src.children_)
        if (!child->destroyed_) copyTree(*child, &dst);
    livenessChanged();  // components put in place directly
    return dst;
}

SceneObject& Scene::instantiate(const SceneObject& tmpl, Vec3 position, Quat rotation) {
    SceneObject& root = copyTree(tmpl, nullptr);
    root.position_ = position;
    root.rotation_ = rotation;
    // The pose was set after copyTree() stamped the object, so it needs a newer stamp.
    root.markMoved(nextTransformStamp());
    // Before load() the hooks are left to load(), which walks every root.
    if (loaded_) createTree(root);
    return root;
}

// Goes from parent to children and skips inactive branches. Each component is created and enabled
// before the next one is created.
void Scene::createTree(SceneObject& root) {
    if (root.template_ || root.destroyed_ || !root.activeInHierarchy()) return;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component* c = root.components_[i].get();
        if (c->created_) continue;
        // Set before the hook, so a hook that leads back into createTree() does not create this
        // component twice.
        c->created_ = true;
        livenessChanged();
        guardedHook(*this, "creation", root, [&] { c->created(); });
        // Asked after created(), which may have disabled the component or destroyed its object.
        if (c->isLive()) guardedHook(*this, "enable", root, [&] { c->liveChanged(true); });
    }
    // A copy, since hooks may change the child list. A child destroyed meanwhile is still
    // allocated and is skipped at the top of the call.
    std::vector<SceneObject*> kids = root.children_;
    for (SceneObject* k : kids) createTree(*k);
}

void Scene::load() {
    if (loaded_) return;
    // Set before the hooks run, so that a hook calling instantiate() gets its new tree created at
    // once.
    loaded_ = true;
    // Collected first because hooks may append to objects_ during the walk.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (SceneObject* r : roots) createTree(*r);
}

void Scene::destroy(SceneObject& obj) {
    if (obj.destroyed_ || obj.template_) return;
    livenessChanged();
    // Who was live must be recorded before the marking below, since only those get the disable
    // hook.
    std::vector<std::pair<Component*, bool>> live;
    obj.collectLive(live);
    // The whole subtree is marked before any hook runs, so a hook that destroys part of it again
    // returns at once.
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    for (auto& [binding, wasLive] : live) {
        auto* c = binding;  // a lambda captures a variable; clang before 16, no structured binding
        if (wasLive) guardedHook(*this, "disable", c->object(), [&] { c->liveChanged(false); });
        c->destroyMarked();
    }
    hasDestroyed_ = true;
}

void Scene::freeDestroyed() {
    // A destroy hook may destroy further objects. Those are not in this round's list; they set the
    // flag again and get their own hooks in the next round.
    while (hasDestroyed_) {
        hasDestroyed_ = false;
        std::vector<SceneObject*> dead;
        for (auto& o : objects_)
            if (o->destroyed_) dead.push_back(o.get());
        for (SceneObject* o : dead)
            // Index loop: a destroy hook may add components to its own object.
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (c->created_) guardedHook(*this, "destroy", *o, [&] { c->freed(); });
            }
        std::unordered_set<SceneObject*> deadSet(dead.begin(), dead.end());
        // Only links from surviving parents need cutting. If A lives and B under it and C under B
        // are dead, B leaves A's list while C goes together with B.
        for (SceneObject* o : dead)
            if (o->parent_ && !deadSet.count(o->parent_)) {
                auto& sib = o->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
            }
        for (SceneObject* o : dead) index_.erase(o->id_);
        std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) { return deadSet.count(o.get()) > 0; });
        livenessChanged();
    }
}

// Names need not be unique: objects_ keeps creation order, so the oldest active match is returned.
SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findWithTag(std::string_view tag) const {
    // Kept until a change of what is live or of a tag (SceneObject::setTag calls livenessChanged).
    auto it = tagged_.find(tag);
    // The stamp is made to differ so that a new entry is filled below: at stamp 7 it starts with
    // 8, is found stale, and ends with 7.
    if (it == tagged_.end()) it = tagged_.emplace(std::string(tag), TagList{livenessStamp_ + 1, {}}).first;
    TagList& list = it->second;
    if (list.stamp != livenessStamp_) {
        list.items.clear();
        for (auto& o : objects_)
            if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) list.items.push_back(o.get());
        list.stamp = livenessStamp_;
    }
    // Returned as a copy, so the caller may destroy or retag objects while walking it.
    return list.items;
}

SceneObject* Scene::findById(ObjectId id) const {
    auto it = index_.find(id);
    if (it == index_.end() || it->second->template_ || it->second->destroyed_) return nullptr;
    return it->second;
}

bool Scene::lives(ObjectId id) const {
    // Unlike findById(), this counts a template as living.
    auto it = index_.find(id);
    return it != index_.end() && !it->second->destroyed_;
}

bool objectLives(const Scene& scene, ObjectId id) { return scene.lives(id); }

std::vector<SceneObject*> Scene::objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

Camera* Scene::mainCamera() const {
    Camera* first = nullptr;
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (auto* cam = componentCast<Camera>(c.get()); cam && cam->enabled()) {
                // The first camera flagged main ends the search; without one, the first enabled
                // camera is used.
                if (cam->main) return cam;
                if (!first) first = cam;
            }
    }
    return first;
}

// ---- routines -------------------------------------------------------------------------------

RoutineHandle Scene::startRoutine(Behaviour& owner, Routine routine) {
    // The scene owns the coroutine frame from here on and must destroy it, in finish() or in its
    // destructor.
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    s->name = routineName(h.promise().function);
    // Must be set before the first step, because every await reaches the scene through this
    // pointer.
    h.promise().state = s.get();
    // The routine runs no step at all here: its frame is destroyed and the caller gets a handle
    // that reads as finished.
    if (owner.object().destroyed() || tearingDown_) {
        s->cancelled = true;
        finish(s, false);
        return RoutineHandle(s);
    }
    // Listed before the first step, so that stopRoutines() called from inside that step finds it.
    routines_.push_back(s);
    resume(s);
    return RoutineHandle(s);
}

void Scene::resume(std::shared_ptr<RoutineState> s) {
    // Resuming a coroutine that is not suspended is undefined, so a call from within its own step
    // must stop here.
    if (s->finished || s->running || !s->handle) return;
    // Read before the wait is reset. A poll does not count as activity; otherwise one polling
    // routine would keep quietFrames_ at 0 and the loop could never sleep.
    if (s->wait != RoutineWait::poll) activeFrame_ = true;
    s->wait = RoutineWait::none;
    s->awaiting = nullptr;
    s->running = true;
    s->handle.resume();
    s->running = false;
    // The coroutine suspends at its end instead of freeing itself, so done() can be read and
    // finish() destroys the frame. Waiters go on at once after a normal end or a failure, but not
    // after a stop.
    if (s->cancelled || s->handle.done()) finish(s, !s->cancelled);
}

void Scene::finish(std::shared_ptr<RoutineState> s, bool resumeWaitersNow) {
    if (s->finished) return;
    // Set before the frame is destroyed, since destructors of the routine's locals may lead back
    // here.
    s->finished = true;
    s->running = false;
    std::exception_ptr error;
    if (s->handle) {
        // The promise lives inside the frame, so the error must be taken out before destroy().
        error = s->handle.promise().error;
        s->handle.destroy();  // the routine's locals are destroyed here
        s->handle = nullptr;
    }
    if (error && !s->cancelled) log().error("routine " + s->name + " failed: " + describeException(error));
    auto waiters = std::move(s->waiters);
    for (auto& w : waiters) {
        auto ws = w.lock();
        // An entry may be stale: the waiter may be gone, have ended, or be waiting for something
        // else by now.
        if (!ws || ws->finished || ws->awaiting != s.get()) continue;
        // Chains unwind by recursion: if C ends and B, which awaited it, then ends too, A waiting
        // for B also resumes within this call.
        if (resumeWaitersNow) {
            resume(ws);  // a waiter resumes in the frame its routine ended
        } else {
            // Stopped from outside: the waiter goes on in the next frame instead of inside the stop.
            ws->awaiting = nullptr;
            ws->wait = RoutineWait::frame;
            ws->readyFrame = frameIndex_ + 1;
        }
    }
}

void Scene::stopRoutines(Behaviour& owner) {
    // A copy, because finish() runs destructors of locals that may start routines and so grow the
    // list.
    auto snapshot = routines_;
    for (auto& s : snapshot) {
        if (s->owner != &owner || s->finished) continue;
        s->cancelled = true;
        if (!s->running) finish(s, false);  // a running one is destroyed when it next suspends
    }
}

void Scene::suspendFor(RoutineState& s, RoutineWait wait, double secs) {
    s.wait = wait;
    switch (wait) {
    case RoutineWait::seconds:
        // The next frame is the earliest even for seconds(0).
        s.due = time_ + secs;
        s.readyFrame = frameIndex_ + 1;
        break;
    case RoutineWait::endOfFrame:
        // Once the end-of-frame pass has begun it is too late for this frame. Awaited in the
        // update phase of frame 10 it resumes in frame 10; awaited in the end-of-frame phase, in
        // frame 11.
        s.readyFrame = (phase_ == FramePhase::endOfFrame || phase_ == FramePhase::idle) ? frameIndex_ + 1 : frameIndex_;
        break;
    default:
        s.readyFrame = frameIndex_ + 1;
        break;
    }
}

void Scene::waitOn(RoutineState& waiter, RoutineState& awaited) {
    waiter.wait = RoutineWait::routine;
    waiter.awaiting = &awaited;
    // A weak reference, so the awaited routine does not keep the state of a stopped waiter alive.
    // No readyFrame is set, as finish() and not runRoutines() wakes the waiter.
    awaited.waiters.push_back(waiter.weak_from_this());
}

void Scene::runRoutines(bool endOfFramePhase) {
    // Routines started during the pass are not visited by it; they have already run their first
    // step.
    auto snapshot = routines_;
    for (auto& s : snapshot) {
        // Keeps a routine resumed earlier in this frame from running again: after nextFrame() in
        // frame 5 its readyFrame is 6.
        if (s->finished || s->running || s->readyFrame > frameIndex_) continue;
        bool ready = false;
        if (endOfFramePhase)
            ready = s->wait == RoutineWait::endOfFrame;
        else
            ready = s->wait == RoutineWait::frame || s->wait == RoutineWait::poll ||
                    (s->wait == RoutineWait::seconds && time_ + kTimeTolerance >= s->due);
        if (ready) resume(s);
    }
    // Ended routines are dropped here and not in finish(), which may run while the list is being
    // used.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

// ---- delayed calls --------------------------------------------------------------------------

namespace {

// The behaviour's class as the source spells it, for messages.
std::string typeName(const Behaviour& b) {
    const char* mangled = typeid(b).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    for (std::string_view prefix : {"vt::", "(anonymous namespace)::"})
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    return name;
}

}  // namespace

void Scene::invoke(Behaviour& owner, std::string operation, double delay) {
    // A misspelt name would otherwise be found only when the call falls due, if ever.
    if (!owner.hasOperation(operation))
        throw std::invalid_argument("cannot schedule \"" + operation + "\": no operation of that name on " +
                                    typeName(owner) + " of object \"" + owner.object().name() + "\"");
    delayed_.push_back({owner.object().id(), &owner, std::move(operation), time_ + delay, frameIndex_ + 1});
}

void Scene::runDelayedCalls() {
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> rest;
    for (auto& d : delayed_)
        (d.notBefore <= frameIndex_ && time_ + kTimeTolerance >= d.due ? due : rest).push_back(std::move(d));
    // The list is replaced before any call runs, so calls scheduled by the ones below are added to
    // it and kept.
    delayed_ = std::move(rest);
    // Stable, so calls due at the same time run in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
    for (auto& d : due) {
        // The id is looked up first because d.owner is a raw pointer that may have gone with its
        // object.
        SceneObject* obj = findById(d.object);
        if (!obj) continue;  // destroyed since it was scheduled
        activeFrame_ = true;
        guardedHook(*this, "delayed call", *obj, [&] {
            if (!d.owner->callOperation(d.operation))
                log().error("delayed call " + d.operation + " has no receiver on " + obj->name());
        });
    }
}

// ---- the frame ------------------------------------------------------------------------------

void Scene::refreshLive() const {
    // One walk fills all four lists in object order, and they serve until something marks them
    // invalid.
    if (liveValid_) return;
    live_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    unstarted_.clear();
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        // The object is known to be active and alive: what is left of isLive() is cheap.
        for (auto& c : o->components_)
            if (Behaviour* b = c->asBehaviour(); b && b->enabled_ && b->created_) {
                live_.push_back(b);
                // Behaviours that report neither step stay out of the per-frame walks.
                unsigned steps = b->steps();
                if (steps & Behaviour::kUpdates) updaters_.push_back(b);
                if (steps & Behaviour::kLateUpdates) lateUpdaters_.push_back(b);
                if (!b->started_) unstarted_.push_back(b);
            }
    }
    liveValid_ = true;
}

void Scene::runUpdates() {
    // Copies: hooks may change the scene while they are walked (each is checked again then).
    refreshLive();
    if (!unstarted_.empty()) {
        std::vector<Behaviour*> starting = unstarted_;
        for (Behaviour* b : starting)
            if (b->isLive() && !b->started_) {
                // Set before the hook, so onStart() runs once even if it throws.
                b->started_ = true;
                activeFrame_ = true;
                guardedHook(*this, "start", b->object(), [&] { b->onStart(); });
            }
        // A list built again by a hook already leaves out what has started.
        if (liveValid_) std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
    }
    // Taken after the start hooks, so a behaviour started above also gets its first update in this
    // frame. One created by those hooks is not started yet and waits for the next frame.
    std::vector<Behaviour*> bs = updaters_;
    for (Behaviour* b : bs)
        if (b->isLive() && b->started_) guardedHook(*this, "update", b->object(), [&] { b->update(); });
}

void Scene::runLateUpdates() {
    refreshLive();
    // A behaviour created during this frame's updates has not started, so it gets no late update
    // before its onStart().
    std::vector<Behaviour*> bs = lateUpdaters_;
    for (Behaviour* b : bs)
        if (b->isLive() && b->started_) guardedHook(*this, "late update", b->object(), [&] { b->lateUpdate(); });
}

// The earliest request wins. frame() resets it to infinity, so a request holds only until the next
// frame begins.
void Scene::wakeAt(double gameTime) { wakeAt_ = std::min(wakeAt_, gameTime); }

// Gives the game time at which the next frame is needed: the current time means do not sleep,
// infinity means nothing is scheduled. With time 10, a wait due at 12.5 and a delayed call due at
// 11, the result is 11.
double Scene::nextDeadline() const {
    const double now = time_;
    if (awakeAsked_ || hasDestroyed_ || !physics_.settled()) return now;
    if (input_.held_ || input_.backPressed_ || !input_.events_.empty() || !input_.widgetPresses_.empty()) return now;
    // After news (input, a start, an ended wait, a delayed call, an answer) one more frame: what a
    // later step of that frame left is seen by every update, and by every poll, before any sleep.
    if (quietFrames_ == 0) return now;
    double next = wakeAt_;
    for (const auto& s : routines_) {
        if (s->finished) continue;
        switch (s->wait) {
        case RoutineWait::seconds: next = std::min(next, s->due); break;
        // Resumed by the routine it waits for, which is in this list itself.
        case RoutineWait::routine:
        // Polls sleep once a quiet frame (above) has shown them what the last activity left.
        case RoutineWait::poll: break;
        // Waits for the next frame or for the end of a frame need a frame straight away.
        default: return now;
        }
    }
    for (const auto& d : delayed_) next = std::min(next, d.due);
    if (liveValid_) {
        if (!unstarted_.empty()) return now;
    } else {
        // The cached lists are stale here, so the objects are searched directly, stopping at the
        // first behaviour that has yet to start.
        for (const auto& o : objects_) {
            if (o->destroyed_ || !o->activeInHierarchy()) continue;
            for (const auto& c : o->components_)
                if (Behaviour* b = c->asBehaviour(); b && b->enabled_ && b->created_ && !b->started_) return now;
        }
    }
    // Uses the same tolerance as the wait checks, so no sleep is asked for something that a frame
    // would already run.
    return next <= now + kTimeTolerance ? now : next;
}

namespace {

// Runs one of the frame's own hooks: a throw is logged and the frame goes on.
void guardedFrameHook(Scene& scene, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        scene.log().error(std::string(hook) + " failed: " + describeException(std::current_exception()));
    }
}

}  // namespace

void Scene::frame(double dt) {
    // A frame inside a frame would run every step again in the middle of one: refused, and the
    // outer frame goes on (the hook that asked sees the throw, or its guard logs it).
    if (inFrame_)
        throw std::logic_error("frame() called while a frame runs: frames do not nest, the inner call is refused");
    inFrame_ = true;
    struct Leave {
        Scene& s;
        ~Leave() {
            s.inFrame_ = false;
            s.phase_ = FramePhase::idle;
        }
    } leave{*this};
    // Game time only goes forward by finite steps: one bad step would stop every wait for good
    // (NaN) or run the clock back.
    if (!std::isfinite(dt) || dt < 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", dt);
        log().error(std::string("frame time ") + text + " s refused: it must be finite and not negative; the frame runs as 0 s");
        dt = 0;
    }
    if (!loaded_) load();
    awakeAsked_ = false;
    wakeAt_ = std::numeric_limits<double>::infinity();
    activeFrame_ = !input_.events_.empty() || !input_.widgetPresses_.empty() || input_.backPressed_ || input_.held_ ||
                   input_.wheel_ != 0 || hasDestroyed_;
    if (onFrameStart) guardedFrameHook(*this, "frame start", onFrameStart);
    ++frameIndex_;
    frameTime_ = dt;
    time_ += dt;

    phase_ = FramePhase::physics;
    physics_.advance(*this, dt);

    phase_ = FramePhase::pointer;
    pointer_.dispatch(*this);

    phase_ = FramePhase::update;
    runUpdates();

    phase_ = FramePhase::routines;
    runRoutines(false);
    runDelayedCalls();

    phase_ = FramePhase::lateUpdate;
    runLateUpdates();
    if (onDraw) guardedFrameHook(*this, "draw", onDraw);

    phase_ = FramePhase::endOfFrame;
    runRoutines(true);
    freeDestroyed();

    input_.backPressed_ = false;
    input_.keysDown_ = 0;
    input_.wheel_ = 0;
    input_.pressedThisFrame_ = false;
    phase_ = FramePhase::idle;
    if (awakeAsked_ || !physics_.settled()) activeFrame_ = true;
    quietFrames_ = activeFrame_ ? 0 : quietFrames_ + 1;
}

}  // namespace vt
