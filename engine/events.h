#pragma once
// Events of one scene: a behaviour publishes a value of some event type, and every behaviour that
// listens for that type hears it at once, inside the publishing call, on the main thread, in the
// order the listeners subscribed. A listener whose object has been destroyed is dropped; one that
// throws is logged and the rest still hear the event. Listening again from the same behaviour adds
// a second listener.
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace vt {

class Scene;

class EventBus {
public:
    explicit EventBus(Scene& scene) : scene_(scene) {}
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class E>
    void listen(const Component& owner, std::function<void(const E&)> fn) {
        auto f = std::make_shared<std::function<void(const E&)>>(std::move(fn));
        listeners_[typeTagOf<E>()].push_back(
            {owner.object().id(), [f](const void* e) { (*f)(*static_cast<const E*>(e)); }});
    }

    template <class E>
    void publish(const E& event) {
        auto it = listeners_.find(typeTagOf<E>());
        if (it == listeners_.end()) return;
        deliver(it->second, &event);
    }

    // Listeners of E that are still alive (for tests and for a publisher that wants to know).
    template <class E>
    size_t listeners() {
        auto it = listeners_.find(typeTagOf<E>());
        if (it == listeners_.end()) return 0;
        prune(it->second);
        return it->second.size();
    }

private:
    struct Listener {
        ObjectId owner;
        std::function<void(const void*)> call;
    };
    void deliver(std::vector<Listener>& list, const void* event);
    void prune(std::vector<Listener>& list);

    Scene& scene_;
    std::unordered_map<const void*, std::vector<Listener>> listeners_;
};

}  // namespace vt
