#include "engine/behaviour.h"

#include "engine/scene.h"

namespace vt {

RoutineHandle Behaviour::start(Routine routine) { return scene().startRoutine(*this, std::move(routine)); }

void Behaviour::stopAllRoutines() { scene().stopRoutines(*this); }

void Behaviour::invoke(const std::string& operation, double delay) { scene().invoke(*this, operation, delay); }

bool Behaviour::callOperation(std::string_view operation) {
    for (auto& [name, fn] : operations_)
        if (name == operation) {
            fn(*this);
            return true;
        }
    return false;
}

bool Behaviour::hasOperation(std::string_view operation) const {
    for (auto& op : operations_)
        if (op.first == operation) return true;
    return false;
}

bool Behaviour::objectDestroyed() const { return object().destroyed(); }

double Behaviour::time() const { return scene().time(); }
double Behaviour::frameTime() const { return scene().frameTime(); }
Random& Behaviour::random() const { return scene().random(); }
Input& Behaviour::input() const { return scene().input(); }
Game& Behaviour::game() const { return scene().game(); }
InstanceRegistry& Behaviour::sceneInstances() const { return scene().instances(); }
EventBus& Behaviour::events() const { return scene().events(); }
Log& Behaviour::log() const { return scene().log(); }

}  // namespace vt
