#pragma once
// Components are the parts of a scene object: behaviours, widgets, volumes, cameras, shapes.
// A template's copy keeps every component with its field values (clone()).
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace vt {

class SceneObject;
class Scene;
class Behaviour;
class Widget;

class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    // Behaviours run their enable and disable hooks when this changes what is live.
    void setEnabled(bool on);
    // Enabled, created, on an object that is active in the hierarchy and not destroyed.
    bool isLive() const;

    virtual std::unique_ptr<Component> clone() const = 0;
    // Cheaper than a dynamic_cast in the loops that walk every component every frame.
    virtual Behaviour* asBehaviour() { return nullptr; }
    virtual Widget* asWidget() { return nullptr; }
    // One address per concrete component type (see Cloneable); null when the type has none.
    virtual const void* typeTag() const { return nullptr; }

protected:
    Component() = default;
    // A copy belongs to no object yet and has not been created; its field values are kept.
    Component(const Component& other) : enabled_(other.enabled_) {}

    // Called when isLive() changes; behaviours map it to their enable and disable hooks.
    virtual void liveChanged(bool /*live*/) {}
    // Called once, when the object first becomes active in a loaded scene.
    virtual void created() {}
    // Called once, when the object is freed at the end of the frame it was destroyed in.
    virtual void freed() {}
    // Called at once when the object is destroyed (marked).
    virtual void destroyMarked() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
};

// An address that stands for the type T: one per type in the whole program.
template <class T>
const void* typeTagOf() {
    static const char tag = 0;
    return &tag;
}

// The component as a T, or null. Final types are matched by their type tag, which is much
// cheaper than a dynamic_cast (or a typeid comparison, which compares names when it fails); the
// lookups by type run every frame.
template <class T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Behaviour>) {
        return c->asBehaviour();
    } else if constexpr (std::is_same_v<T, Widget>) {
        return c->asWidget();
    } else if constexpr (std::is_final_v<T>) {
        const void* tag = c->typeTag();
        if (tag) return tag == typeTagOf<T>() ? static_cast<T*>(c) : nullptr;
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

// Gives a component its copy operation from its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* typeTag() const override { return typeTagOf<Derived>(); }
};

}  // namespace vt
