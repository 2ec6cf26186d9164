#pragma once
// Single instances by type: "the one T" of a scene or of a running game, found through a typed,
// checked lookup instead of a class-wide pointer.
//
// The first live object that claims a type holds it; a later claim succeeds only once the holder
// is destroyed (a second live claimant is told no, and does what its class does then: registers
// nothing, or destroys itself). The lookup hands out a Ref, so a holder destroyed later reads as
// null rather than dangling. Main thread only.
#include <type_traits>
#include <unordered_map>

#include "engine/object_ref.h"

namespace vt {

class InstanceRegistry {
public:
    // Registers target as the one T unless a live T is registered; true when target holds it now
    // (also when it already did).
    template <class T>
    bool claim(T& target) {
        return claimAs<T>(target, objectOf(target));
    }
    // The same for an interface that a component of holder implements (the screen modes, say).
    template <class I>
    bool claimAs(I& target, const SceneObject& holder) {
        Entry& e = entries_[typeTagOf<I>()];
        if (e.target == &target && holderLives(e)) return true;
        if (e.target && holderLives(e)) return false;
        e = {&holder.scene(), holder.id(), &target};
        return true;
    }
    // Makes target the registered I whatever was before (the page that is open now, say).
    // Key names the slot when the type alone would not (a plain count, say).
    template <class I, class Key = I>
    void set(I& target, const SceneObject& holder) {
        entries_[typeTagOf<Key>()] = {&holder.scene(), holder.id(), &target};
    }
    // Unregisters target if it is the registered T (a destroy hook calls this).
    template <class T, class Key = T>
    void release(const T& target) {
        auto it = entries_.find(typeTagOf<Key>());
        if (it != entries_.end() && it->second.target == &target) entries_.erase(it);
    }
    // The registered T, or null when there is none or it has been destroyed. A component comes as a
    // Ref; an interface as a plain pointer checked at this lookup: use it at once, never keep it.
    template <class T, class Key = T>
    auto get() const {
        auto it = entries_.find(typeTagOf<Key>());
        T* target = it == entries_.end() || !holderLives(it->second) ? nullptr : static_cast<T*>(it->second.target);
        if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<SceneObject, T>)
            return Ref<T>(target);
        else
            return target;
    }
    // The T registered here, else the one of outer (a scene's, then its game's).
    template <class T>
    auto getHereOr(const InstanceRegistry& outer) const {
        auto here = get<T>();
        return here ? here : outer.get<T>();
    }
    // Drops every registration of a scene that is going away.
    void forget(const Scene& scene);
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        const Scene* scene = nullptr;
        ObjectId id = 0;
        void* target = nullptr;
    };
    template <class T>
    static const SceneObject& objectOf(const T& t) {
        if constexpr (std::is_base_of_v<SceneObject, T>)
            return t;
        else
            return t.object();
    }
    static bool holderLives(const Entry& e);

    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace vt
