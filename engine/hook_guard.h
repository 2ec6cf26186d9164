#pragma once
// Runs one hook of a behaviour or component so that a throw ends that call only: the error goes
// to the scene's log and the caller goes on with the next hook. Every place that calls hooks in a
// loop uses it, so one failing hook never leaves the rest of a walk undone.
#include <exception>
#include <string>

#include "engine/scene.h"

namespace vt {

std::string describeException(std::exception_ptr e);

template <class F>
void guardedHook(Scene& scene, const char* hook, const SceneObject& obj, F&& fn) {
    try {
        fn();
    } catch (...) {
        scene.log().error(std::string(hook) + " of " + obj.name() + " failed: " + describeException(std::current_exception()));
    }
}

}  // namespace vt
