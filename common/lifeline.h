#pragma once
// Lets an owner (a behaviour, a screen) hand callbacks to a service that may answer after the owner
// is gone. The owner keeps a Lifeline; guard() wraps a callback so that it does nothing once the
// Lifeline has been destroyed. Main thread only: the check and the call are not atomic together.
#include <memory>
#include <utility>

namespace vt {

class Lifeline {
public:
    Lifeline() : alive_(std::make_shared<char>(0)) {}
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    template <class F>
    auto guard(F f) const {
        return [alive = std::weak_ptr<char>(alive_), f = std::move(f)](auto&&... args) mutable {
            if (alive.expired()) return;
            f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> alive_;
};

}  // namespace vt
