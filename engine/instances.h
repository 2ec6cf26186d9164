#pragma once
// Single instances by type: "the one T" of a scene or of a running game, found through a typed,
// checked lookup instead of a class-wide pointer.
//
// The first live object that claims a type holds it; a later claim succeeds only once the holder
// is destroyed (a second live claimant is told no, and does what its class does then: registers
// nothing, or destroys itself). The lookup hands out a Ref, so a holder destroyed later reads as
// null rather than dangling. Main thread only.
#include <unordered_map>

#include "engine/object_ref.h"

namespace vt {

class InstanceRegistry {
public:
    // Registers target as the one T unless a live T is registered; true when target holds it now
    // (also when it already did).
    template <class T>
    bool claim(T& target) {
        Entry& e = entries_[typeTagOf<T>()];
        if (e.target == &target && holderLives(e)) return true;
        if (e.target && holderLives(e)) return false;
        const SceneObject& o = objectOf(target);
        e = {&o.scene(), o.id(), &target};
        return true;
    }
    // Unregisters target if it is the registered T (a destroy hook calls this).
    template <class T>
    void release(const T& target) {
        auto it = entries_.find(typeTagOf<T>());
        if (it != entries_.end() && it->second.target == &target) entries_.erase(it);
    }
    // The registered T, or null when there is none or it has been destroyed.
    template <class T>
    Ref<T> get() const {
        auto it = entries_.find(typeTagOf<T>());
        if (it == entries_.end() || !holderLives(it->second)) return nullptr;
        return Ref<T>(static_cast<T*>(it->second.target));
    }
    template <class T>
    bool holds(const T& target) const {
        auto it = entries_.find(typeTagOf<T>());
        return it != entries_.end() && it->second.target == &target && holderLives(it->second);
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
