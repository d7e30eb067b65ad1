#pragma once
// Resumable per-frame routines on C++20 coroutines. A routine is started on a component (or on the
// world, for code without one); its first step runs inside the start call, and each later step runs
// when what the previous step waited for is over:
//   co_await NextFrame();                  the next frame's routine phase
//   co_await WaitForSeconds(s);            s seconds of game time (scaled)
//   co_await WaitForSecondsRealtime(s);    s seconds of real time
//   co_await WaitForEndOfFrame();          the end of the current frame
//   co_await wait;                         a CustomYieldInstruction, polled from the frame it is given:
//                                          at once, then once per frame; goes on at the first false poll
//   co_await OtherRoutine();               a nested routine, run to its end first
//   co_await operation;                    an IAsyncOperation, done when IsDone()
// A routine stops when stopped by handle, when its component's object is disabled or destroyed, or
// when the world ends. Parameters must be taken by value or outlive the routine: a coroutine
// lambda's captures die with the lambda.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

// A wait object polled every frame; the routine waits while KeepWaiting() is true.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    [[nodiscard]] virtual bool KeepWaiting() = 0;
};

// An operation that finishes on its own (a scene load, a download): routines wait until IsDone().
class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    [[nodiscard]] virtual bool IsDone() const = 0;
};

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};

class Routine;

namespace detail {

enum class WaitKind : std::uint8_t { Running, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Custom, Async };

struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

struct RoutineState {
    std::uint64_t id = 0;
    const Component* owner = nullptr;  // null for routines of the world itself
    RoutineCoro top;
    RoutineCoro leaf;
    WaitKind kind = WaitKind::Running;
    double until = 0.0;
    std::int64_t waitFrame = 0;
    bool waitGivenAtEndOfFrame = false;
    CustomYieldInstruction* custom = nullptr;
    std::shared_ptr<CustomYieldInstruction> customHold;
    const IAsyncOperation* async = nullptr;
    std::shared_ptr<const IAsyncOperation> asyncHold;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Sets the wait of the routine that is running; defined by the scheduler.
void SetWait(RoutineState& state, WaitKind kind, double seconds);

struct RoutinePromise {
    RoutineState* root = nullptr;
    RoutineCoro parent;
    std::exception_ptr exception;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(RoutineCoro h) noexcept {
                RoutinePromise& p = h.promise();
                if (p.parent) {
                    if (p.root != nullptr) p.root->leaf = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        return FinalAwaiter{};
    }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    struct SimpleWait {
        RoutinePromise* promise;
        WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(RoutineCoro) const { SetWait(*promise->root, kind, seconds); }
        void await_resume() const noexcept {}
    };
    SimpleWait await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0.0}; }
    SimpleWait await_transform(WaitForEndOfFrame) { return {this, WaitKind::EndOfFrame, 0.0}; }
    SimpleWait await_transform(WaitForSeconds w) { return {this, WaitKind::GameSeconds, w.seconds}; }
    SimpleWait await_transform(WaitForSecondsRealtime w) { return {this, WaitKind::RealSeconds, w.seconds}; }

    struct CustomWait {
        RoutinePromise* promise;
        CustomYieldInstruction* wait;
        std::shared_ptr<CustomYieldInstruction> hold;
        // The first poll is at the moment the wait is given.
        bool await_ready() const { return wait == nullptr || !wait->KeepWaiting(); }
        void await_suspend(RoutineCoro) {
            RoutineState& s = *promise->root;
            SetWait(s, WaitKind::Custom, 0.0);
            s.custom = wait;
            s.customHold = std::move(hold);
        }
        void await_resume() const noexcept {}
    };
    CustomWait await_transform(CustomYieldInstruction& w) { return {this, &w, nullptr}; }
    CustomWait await_transform(CustomYieldInstruction&& w) { return {this, &w, nullptr}; }
    template <typename W, typename = std::enable_if_t<std::is_base_of_v<CustomYieldInstruction, W>>>
    CustomWait await_transform(const std::shared_ptr<W>& w) {
        return {this, w.get(), w};
    }

    struct AsyncWait {
        RoutinePromise* promise;
        const IAsyncOperation* op;
        std::shared_ptr<const IAsyncOperation> hold;
        bool await_ready() const { return op == nullptr || op->IsDone(); }
        void await_suspend(RoutineCoro) {
            RoutineState& s = *promise->root;
            SetWait(s, WaitKind::Async, 0.0);
            s.async = op;
            s.asyncHold = std::move(hold);
        }
        void await_resume() const noexcept {}
    };
    AsyncWait await_transform(const IAsyncOperation& op) { return {this, &op, nullptr}; }
    template <typename O, typename = std::enable_if_t<std::is_base_of_v<IAsyncOperation, O>>>
    AsyncWait await_transform(const std::shared_ptr<O>& op) {
        return {this, op.get(), op};
    }

    struct NestedWait {
        RoutinePromise* promise;
        RoutineCoro child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(RoutineCoro self) noexcept {
            RoutinePromise& c = child.promise();
            c.root = promise->root;
            c.parent = self;
            promise->root->leaf = child;
            return child;  // the nested routine's first step runs now
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    NestedWait await_transform(Routine&& nested);
    NestedWait await_transform(Routine& nested);
};

}  // namespace detail

// A routine that has not started yet, or the coroutine frame a started one runs in.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoro handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    [[nodiscard]] bool IsValid() const { return static_cast<bool>(_handle); }
    [[nodiscard]] detail::RoutineCoro Handle() const { return _handle; }
    detail::RoutineCoro Release() { return std::exchange(_handle, {}); }

private:
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    detail::RoutineCoro _handle;
};

// Identifies a started routine; used only to stop it. Empty when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    [[nodiscard]] bool IsValid() const { return id != 0; }
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

inline Routine detail::RoutinePromise::get_return_object() {
    return Routine(RoutineCoro::from_promise(*this));
}
inline detail::RoutinePromise::NestedWait detail::RoutinePromise::await_transform(Routine&& nested) {
    return {this, nested.Handle()};
}
inline detail::RoutinePromise::NestedWait detail::RoutinePromise::await_transform(Routine& nested) {
    return {this, nested.Handle()};
}

}  // namespace engine
