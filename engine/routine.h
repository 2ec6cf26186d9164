#pragma once
// Step routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine GameController::initPieces(std::vector<std::string> ents) {
//       co_await seconds(2);
//       ...
//       co_await start(checkForComplete());
//   }
//
// Starting a routine runs its first step at once, inside the call. A routine waits with
// `co_await nextFrame()`, `co_await seconds(s)` (game time), `co_await endOfFrame()`, or
// `co_await handle` for another started routine, and then resumes in the frame that routine ends.
//
// Hazards: a coroutine lambda that captures by reference dangles once the caller returns, so
// routines are member or free functions taking their parameters by value. A routine never frees
// its own behaviour mid-step; it destroys objects by marking them (freed at the end of the frame).
#include <coroutine>
#include <exception>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

namespace vt {

class Behaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        // The default argument is evaluated inside the coroutine, so it names the routine itself.
        explicit promise_type(std::source_location where = std::source_location::current())
            : function(where.function_name()) {}
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        const char* function;
        std::exception_ptr error;
        RoutineState* state = nullptr;  // set when started
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();  // a routine that was never started is destroyed unrun

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class RoutineWait { none, frame, seconds, endOfFrame, routine, poll };

// Shared between the frame loop, the owning behaviour and the handles that callers keep.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::string name;
    RoutineWait wait = RoutineWait::none;
    unsigned long long readyFrame = 0;  // resume no earlier than this frame
    double due = 0;                     // for timed waits: game time to reach
    std::vector<std::weak_ptr<RoutineState>> waiters;
    RoutineState* awaiting = nullptr;  // the routine this one waits for
    bool running = false;    // inside a step right now; cannot be destroyed until it suspends
    bool finished = false;   // ended, stopped or failed; the frame is gone
    bool cancelled = false;  // stopped while running: destroy at the next suspension
};

// A started routine. Awaiting it suspends until it has ended (however it ended).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool finished() const { return !state_ || state_->finished; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return false; }
    // Continues at once when the awaited routine has already ended, unless the waiter was stopped.
    bool await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// The next frame as well, for a routine that only polls what input, an outside answer or some other
// activity of the game changes (a sign-in, a count the drops bring down): a loop that sleeps when
// nothing can change lets such a routine wait, once a frame with nothing else going on has shown
// it the state that activity left.
struct PollAgain {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
inline PollAgain pollAgain() { return {}; }
inline WaitSeconds seconds(double s) { return {s}; }
inline EndOfFrame endOfFrame() { return {}; }

// "R GameController::initPieces(std::vector<...>)" -> "GameController::initPieces"
std::string routineName(const char* function);

}  // namespace vt
