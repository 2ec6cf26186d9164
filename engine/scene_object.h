#pragma once
// A scene object: name, tag, place in the hierarchy, transform, active state and components.
//
// Lifetime: the scene owns every object. destroy() marks the object and its children at once (they
// are no longer found, get no events, their routines stop) and the scene frees them at the end of
// the frame, so raw pointers stay valid until then. Keep an ObjectId to refer to an object that may
// be destroyed in a later frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace vt {

class Scene;
using ObjectId = uint64_t;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    ObjectId id() const { return id_; }
    Scene& scene() const { return *scene_; }
    bool isTemplate() const { return template_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    SceneObject* parent() const { return parent_; }
    // Children in the order they were attached, destroyed ones included until freed.
    const std::vector<SceneObject*>& children() const { return children_; }
    // Attaches to a new parent keeping the local transform (or, with keepWorld, the world one).
    void setParent(SceneObject* newParent, bool keepWorld = false);

    // Local transform, relative to the parent.
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) {
        if (p != position_) position_ = p, moved();
    }
    Quat localRotation() const { return rotation_; }
    void setLocalRotation(Quat r) {
        if (r != rotation_) rotation_ = r, moved();
    }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (s != scale_) scale_ = s, moved();
    }
    // The scene's transform stamp when this object's world transform (or an ancestor's) last
    // changed: what keeps a world box or a picture can tell whether it still holds.
    uint64_t movedAt() const { return movedAt_; }

    // World transform.
    Mat4 localToWorld() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Quat worldRotation() const;
    void setWorldRotation(Quat r);
    Vec3 worldScale() const;  // product of the scales up the chain (rotations ignored)

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; active objects only unless asked.
    template <class T>
    T* findInChildren(bool includeInactive = false) const {
        if (!includeInactive && !template_ && !activeInHierarchy()) return nullptr;
        if (T* t = get<T>()) return t;
        for (SceneObject* c : children_)
            if (!c->destroyed_)
                if (T* t = c->findInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the named operation on every behaviour of this object that has one; false when none had.
    bool sendMessage(std::string_view operation);

private:
    friend class Scene;
    SceneObject(Scene& scene, ObjectId id, std::string name, bool isTemplate);
    void attach(std::unique_ptr<Component> c);
    // Walks the subtree after an activation change and runs the hooks of what became live or not.
    void refreshLive(bool wasLive);
    void collectLive(std::vector<std::pair<Component*, bool>>& out) const;
    void moved();
    void markMoved(uint64_t stamp);

    Scene* scene_;
    ObjectId id_;
    std::string name_;
    std::string tag_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 position_{0.0f};
    Quat rotation_ = identityRotation();
    Vec3 scale_{1.0f};
    uint64_t movedAt_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    bool template_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vt
