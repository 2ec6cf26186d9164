#include "engine/events.h"

#include <algorithm>

#include "engine/hook_guard.h"
#include "engine/object_ref.h"

namespace vt {

void EventBus::prune(std::vector<Listener>& list) {
    std::erase_if(list, [this](const Listener& l) { return !objectLives(scene_, l.owner); });
}

void EventBus::deliver(std::vector<Listener>& list, const void* event) {
    prune(list);
    // A copy: a listener may subscribe or publish while it hears this one; newcomers hear the next.
    std::vector<Listener> now = list;
    for (const Listener& l : now) {
        SceneObject* owner = scene_.findById(l.owner);
        if (!owner || owner->destroyed()) continue;  // destroyed by an earlier listener
        guardedHook(scene_, "event", *owner, [&] { l.call(event); });
    }
}

}  // namespace vt
