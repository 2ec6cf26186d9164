#pragma once
// A reference that a behaviour keeps to a scene object, or to a component of one, that may be
// destroyed while the behaviour lives on. It holds the object's id (never reused within a scene,
// so the id is its own generation) and finds the object through the scene on every use: from the
// moment the object is destroyed the reference reads as null, and using it through -> or * is a
// clear error (an exception the engine logs) instead of a dangling pointer.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene_object.h"

namespace vt {

// Whether the object with this id is in its scene and not destroyed (templates included).
bool objectLives(const Scene& scene, ObjectId id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a field may be set to nullptr
    Ref(T* target) {        // NOLINT(google-explicit-constructor): set from what a scene builder returns
        if (!target) return;
        const SceneObject& o = objectOf(*target);
        scene_ = &o.scene();
        id_ = o.id();
        target_ = target;
    }

    T* get() const { return target_ && objectLives(*scene_, id_) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    ObjectId id() const { return id_; }

private:
    static const SceneObject& objectOf(const T& t) {
        if constexpr (std::is_base_of_v<SceneObject, T>)
            return t;
        else
            return t.object();
    }
    T& checked() const {
        if (T* t = get()) return *t;
        throw std::logic_error(target_ ? "use of destroyed object " + std::to_string(id_) : std::string("use of an empty reference"));
    }

    const Scene* scene_ = nullptr;
    ObjectId id_ = 0;
    T* target_ = nullptr;
};

}  // namespace vt
