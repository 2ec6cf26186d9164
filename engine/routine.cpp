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

void PollAgain::await_suspend(Routine::Handle h) { sceneOf(h).suspendFor(stateOf(h), RoutineWait::poll); }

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

namespace {

// Removes every "X::" qualifier whose X is an anonymous namespace, in either compiler's spelling.
void dropAnonymousNamespaces(std::string& s) {
    for (const char* anon : {"(anonymous namespace)::", "{anonymous}::"}) {
        const size_t n = std::strlen(anon);
        for (size_t at = s.find(anon); at != std::string::npos; at = s.find(anon, at)) s.erase(at, n);
    }
}

}  // namespace

// Compilers spell a function differently: "vt::Routine vt::X::f(int)" (gcc), with anonymous
// namespaces as "{anonymous}" (gcc) or "(anonymous namespace)" (clang), parameter types that hold
// parentheses ("std::function<void (int)>"), a trailing " const" or gcc's " [with T = int]".
// The name is what stands between the return type and the parameter list.
std::string routineName(const char* function) {
    std::string s(function);
    dropAnonymousNamespaces(s);
    if (size_t with = s.find(" [with "); with != std::string::npos) s.resize(with);
    size_t close = s.rfind(')');
    if (close != std::string::npos) {
        // Back to the parenthesis that opens the parameter list.
        int depth = 0;
        for (size_t i = close + 1; i-- > 0;) {
            if (s[i] == ')') ++depth;
            if (s[i] == '(' && --depth == 0) {
                s.resize(i);
                break;
            }
        }
    }
    // The return type ends at the last space outside template brackets.
    int angle = 0;
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == '>') ++angle;
        if (s[i] == '<') --angle;
        if (s[i] == ' ' && angle == 0) {
            s.erase(0, i + 1);
            break;
        }
    }
    if (s.rfind("vt::", 0) == 0) s.erase(0, 4);
    return s;
}

}  // namespace vt
