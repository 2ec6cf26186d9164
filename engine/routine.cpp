#include "engine/routine.h"

#include <cstring>

#include "engine/behaviour.h"
#include "engine/scene.h"

namespace vt {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
RoutineState& stateOf(Routine::Handle h) { return *h.promise().state; }
Scene& sceneOf(Routine::Handle h) { return stateOf(h).owner->scene(); }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) { sceneOf(h).suspendFor(stateOf(h), RoutineWait::frame); }

void WaitSeconds::await_suspend(Routine::Handle h) {
    sceneOf(h).suspendFor(stateOf(h), RoutineWait::seconds, seconds);
}

void EndOfFrame::await_suspend(Routine::Handle h) { sceneOf(h).suspendFor(stateOf(h), RoutineWait::endOfFrame); }

bool RoutineHandle::await_suspend(Routine::Handle waiter) {
    RoutineState& w = stateOf(waiter);
    if (w.cancelled) return true;  // suspend so that the loop can destroy it
    if (finished()) return false;
    w.owner->scene().waitOn(w, *state_);
    return true;
}

std::string routineName(const char* function) {
    // Drop the return type and the parameter list: "vt::Routine vt::X::f(int)" -> "X::f".
    std::string s(function);
    size_t paren = s.find('(');
    if (paren != std::string::npos) s.resize(paren);
    size_t space = s.rfind(' ');
    if (space != std::string::npos) s.erase(0, space + 1);
    if (s.rfind("vt::", 0) == 0) s.erase(0, 4);
    return s;
}

}  // namespace vt
