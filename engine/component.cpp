/*
 * Works out whether a component is live and runs its hook, under a guard, when its own switch
 * changes that.
 */
#include "engine/component.h"

#include "engine/hook_guard.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace vt {

Scene& Component::scene() const { return object_->scene(); }

bool Component::isLive() const {
    return enabled_ && created_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // Taken before the flag moves: on an inactive object the flag changes but no hook runs.
    bool was = isLive();
    enabled_ = on;
    if (object_) scene().livenessChanged();
    bool now = isLive();
    if (was != now) guardedHook(scene(), now ? "enable" : "disable", *object_, [&] { liveChanged(now); });
}

}  // namespace vt
