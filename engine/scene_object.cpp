#include "engine/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/behaviour.h"
#include "engine/hook_guard.h"
#include "engine/scene.h"

namespace vt {

SceneObject::SceneObject(Scene& scene, ObjectId id, std::string name, bool isTemplate)
    : scene_(&scene), id_(id), name_(std::move(name)), template_(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (const SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            // A cycle would make every walk up the hierarchy endless.
            scene_->log().error("cannot attach " + name_ + " under " + newParent->name_ + ", which is part of it");
            return;
        }
    Vec3 worldPos = worldPosition();
    Quat worldRot = worldRotation();
    Vec3 worldScl = worldScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    scene_->livenessChanged();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // The same split as the world getters: position through the parent's matrix, rotation
        // and scale through the chains of rotations and scales.
        setWorldPosition(worldPos);
        setWorldRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->worldScale() : Vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            scale_[i] = parentScale[i] != 0.0f ? worldScl[i] / parentScale[i] : worldScl[i];
    }
    moved();
}

void SceneObject::moved() { markMoved(scene_->nextTransformStamp()); }

void SceneObject::markMoved(uint64_t stamp) {
    movedAt_ = stamp;
    for (SceneObject* c : children_) c->markMoved(stamp);
}

Mat4 SceneObject::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1.0f), position_) * glm::mat4_cast(rotation_) * glm::scale(Mat4(1.0f), scale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 SceneObject::worldPosition() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(position_, 1.0f)) : position_;
}

void SceneObject::setWorldPosition(Vec3 p) {
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1.0f)) : p);
}

Quat SceneObject::worldRotation() const { return parent_ ? parent_->worldRotation() * rotation_ : rotation_; }

void SceneObject::setWorldRotation(Quat r) { setLocalRotation(parent_ ? glm::inverse(parent_->worldRotation()) * r : r); }

Vec3 SceneObject::worldScale() const { return parent_ ? parent_->worldScale() * scale_ : scale_; }

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::collectLive(std::vector<std::pair<Component*, bool>>& out) const {
    // Only components created before the change: createTree() handles the others.
    for (auto& c : components_)
        if (c->created_) out.emplace_back(c.get(), c->isLive());
    for (SceneObject* ch : children_) ch->collectLive(out);
}

void SceneObject::setActive(bool on) {
    if (on == active_) return;
    std::vector<std::pair<Component*, bool>> before;
    collectLive(before);
    active_ = on;
    scene_->livenessChanged();
    if (template_ || !scene_->loaded() || destroyed_) return;
    // Each hook is guarded: one that throws must not leave the rest of the subtree half changed.
    if (on) {
        scene_->createTree(*this);  // creates what was never active before, runs onEnable
        for (auto& [binding, was] : before) {
            auto* c = binding;  // a lambda captures a variable; clang before 16, no structured binding
            if (!was && c->isLive()) guardedHook(*scene_, "enable", c->object(), [&] { c->liveChanged(true); });
        }
    } else {
        for (auto& [binding, was] : before)
            if (was) {
                auto* c = binding;
                guardedHook(*scene_, "disable", c->object(), [&] { c->liveChanged(false); });
                // A deactivated object's routines end, as they would if it were gone.
                if (Behaviour* b = c->asBehaviour()) b->stopAllRoutines();
            }
    }
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->livenessChanged();
    // Not during the scene's teardown: a component added by a destroy hook is never created.
    if (!template_ && scene_->loaded() && !scene_->tearingDown() && activeInHierarchy() && !destroyed_) {
        raw->created_ = true;
        scene_->livenessChanged();
        guardedHook(*scene_, "creation", *this, [&] { raw->created(); });
        if (raw->isLive()) guardedHook(*scene_, "enable", *this, [&] { raw->liveChanged(true); });
    }
}

bool SceneObject::sendMessage(std::string_view operation) {
    if (destroyed_) return false;
    bool any = false;
    // Copy first: an operation may add components to this object.
    std::vector<Behaviour*> bs = getAll<Behaviour>();
    for (Behaviour* b : bs)
        if (b->hasOperation(operation)) {
            b->callOperation(operation);
            any = true;
        }
    return any;
}

}  // namespace vt
