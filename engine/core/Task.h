/*
 * Joins coroutines to their listeners through a shared TaskState. A coroutine's promise writes its
 * result there, Task handles read it, and TaskCompletionSource fills the same kind of state by
 * hand. Finishing a state runs its continuations inline, while timed and conditional waits go
 * through PolledAwaiter to the TaskScheduler. Coroutine frames end on their own or with the
 * scheduler, so each stored handle travels with an alive flag that is checked before resuming.
 * Nothing here is locked, so tasks, tokens and sources belong on one thread.
 */
#pragma once
// Awaitable tasks for the async style: a Task<T> starts at once and runs until its first wait; its
// continuations run on the main thread, inside the frame loop's Update phase or inline when what
// they wait for completes.
//   co_await NextFrameAsync();                 the next frame
//   co_await DelayAsync(seconds, token);       game time (or real time)
//   co_await WaitUntilAsync(condition, token); checked at once, then once per frame
//   co_await otherTask;                        another task's result (its fault rethrown)
// A cancelled token makes the wait throw OperationCanceledException; a task that ends by it is
// Canceled, one that ends by another exception is Faulted. Suspended tasks end with the world.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

class World;

// FinishFromException catches this type to tell cancellation from a fault, so a class derived from
// it also counts as cancellation.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState {
    bool cancelled = false;
    std::vector<std::function<void()>> callbacks;
};
}  // namespace detail

// A read-only view of a source's state. Copies share that state, so they all see a cancellation at
// once; a default token has no state and cannot be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    [[nodiscard]] static CancellationToken None() { return {}; }
    [[nodiscard]] bool IsCancellationRequested() const { return _state && _state->cancelled; }
    [[nodiscard]] bool CanBeCanceled() const { return static_cast<bool>(_state); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}
    [[nodiscard]] CancellationToken Token() const { return CancellationToken(_state); }
    [[nodiscard]] bool IsCancellationRequested() const { return _state->cancelled; }
    void Cancel() {
        if (_state->cancelled) return;
        // The flag is set before the callbacks run so that they already see the cancellation, and
        // a repeated call returns early. Polled waits are not resumed from here: they notice the
        // flag when RunPolls next tries them.
        _state->cancelled = true;
        auto callbacks = std::move(_state->callbacks);
        for (auto& cb : callbacks) cb();
    }

private:
    std::shared_ptr<detail::CancellationState> _state;
};

// Pending is the one unfinished status; IsDone treats every other value as final.
enum class TaskStatus : int { Pending = 0, Succeeded = 1, Faulted = 2, Canceled = 3 };

namespace detail {

// A resumption that is skipped when the frame it would resume has been destroyed.
struct Continuation {
    // Used when callback is empty. The handle alone cannot tell whether its frame still exists, so
    // Run asks the alive flag first.
    std::coroutine_handle<> handle;
    std::weak_ptr<bool> alive;
    std::function<void()> callback;  // for non-coroutine listeners
    void Run() const {
        if (callback) {
            callback();
        } else if (auto a = alive.lock(); a && *a) {
            handle.resume();
        }
    }
};

// The part of a task's state that does not depend on its result type. It moves from Pending to one
// final status and stays there.
struct TaskStateBase {
    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr exception;
    std::vector<Continuation> continuations;

    [[nodiscard]] bool IsDone() const { return status != TaskStatus::Pending; }
    void Finish(TaskStatus finalStatus, std::exception_ptr error) {
        // The first ending wins; later ones change neither the status nor the exception.
        if (IsDone()) return;
        status = finalStatus;
        exception = std::move(error);
        // The status and exception are in place before any listener runs, so a listener can read
        // the result straight away. The list is moved to a local so that running it does not
        // depend on the member. Listeners run in the order they were added.
        auto pending = std::move(continuations);
        continuations.clear();
        for (const auto& c : pending) c.Run();
    }
    // Rethrows the stored exception just to learn its type, then keeps the original pointer so
    // that awaiting code receives the same exception.
    void FinishFromException(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceledException&) {
            Finish(TaskStatus::Canceled, error);
        } catch (...) {
            Finish(TaskStatus::Faulted, error);
        }
    }
};

template <typename T>
struct TaskState : TaskStateBase {
    // Empty until a result is stored, which lets T be a type without a default constructor.
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Keeps track of suspended task frames and of waits polled each frame; owned by the world.
class TaskScheduler {
public:
    struct Poll {
        std::coroutine_handle<> handle;
        // Weak, so a waiting poll does not keep the flag alive; RunPolls drops the entry once the
        // frame is gone.
        std::weak_ptr<bool> alive;
        std::function<bool()> ready;  // true: resume now
        CancellationToken token;
        // The frame number at which the wait was given; RunPolls leaves the entry alone until a
        // later frame.
        long long givenFrame;
    };

    void AddFrame(void* address, std::coroutine_handle<> handle) { _frames.push_back({address, handle}); }
    void RemoveFrame(void* address);
    void AddPoll(Poll poll) { _polls.push_back(std::move(poll)); }
    void RunPolls();
    void DestroyAll();
    // Frames are added when a coroutine starts and removed when it ends, so one that is running
    // right now is counted too.
    [[nodiscard]] std::size_t SuspendedFrameCount() const { return _frames.size(); }

    [[nodiscard]] static TaskScheduler* Current();

private:
    struct Frame {
        // The promise's address, used as the key for removal when the promise is destroyed.
        void* address;
        std::coroutine_handle<> handle;
    };
    std::vector<Frame> _frames;
    std::vector<Poll> _polls;
};

struct TaskPromiseBase {
    // Tells holders of a coroutine handle whether the frame still exists. The promise's destructor
    // sets it to false, which also covers a holder that has locked the pointer at that moment.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Remembered from construction so that the frame is removed from the list it was added to,
    // even if another world is current by then. Null when there was no world.
    TaskScheduler* scheduler = nullptr;

    // Not suspending at the start makes the body run inside the call, up to its first real wait.
    std::suspend_never initial_suspend() noexcept { return {}; }
};

}  // namespace detail

template <typename T = void>
class Task;

namespace detail {

template <typename T>
struct TaskPromise;

template <typename Promise>
struct TaskFinalAwaiter {
    // Must be false: a coroutine may be destroyed through its handle only while it is suspended.
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<Promise> h) noexcept {
        // The promise lives inside the frame, so the state has to be copied out before the frame
        // is destroyed. This copy also keeps the state alive when no Task refers to it any more.
        // Because this function is noexcept, a listener that throws ends the program.
        auto state = h.promise().state;
        h.destroy();  // the frame ends before its listeners run
        if (state->exception) {
            state->FinishFromException(state->exception);
        } else {
            state->Finish(TaskStatus::Succeeded, nullptr);
        }
    }
    void await_resume() noexcept {}
};

template <typename T>
struct TaskPromiseValue : TaskPromiseBase {
    // Held apart from the coroutine frame, so the result can still be read after the frame has
    // been destroyed.
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    template <typename U>
    void return_value(U&& v) {
        // Stores the value but leaves the status Pending; listeners run from the final awaiter,
        // after the coroutine's local variables are gone.
        state->value.emplace(std::forward<U>(v));
    }
};
// A promise may not declare both return_value and return_void, hence the separate version for
// void.
template <>
struct TaskPromiseValue<void> : TaskPromiseBase {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() {}
};

template <typename T>
struct TaskPromise : TaskPromiseValue<T> {
    TaskPromise();
    ~TaskPromise();
    Task<T> get_return_object();
    TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    // Only stores the exception. The final awaiter later sorts it into Canceled or Faulted.
    void unhandled_exception() { this->state->exception = std::current_exception(); }
};

}  // namespace detail

// A handle to a task's shared state, not the owner of its coroutine: dropping the handle does not
// stop the work. Copies refer to the same result, and several listeners can wait for it.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    [[nodiscard]] static Task FromState(std::shared_ptr<detail::TaskState<T>> state) { return Task(std::move(state)); }

    [[nodiscard]] bool IsValid() const { return static_cast<bool>(_state); }
    // A default-constructed task has no state and reports Pending, though nothing will complete
    // it; IsValid tells the two apart.
    [[nodiscard]] TaskStatus Status() const { return _state ? _state->status : TaskStatus::Pending; }
    [[nodiscard]] bool IsCompleted() const { return _state && _state->IsDone(); }
    [[nodiscard]] bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    [[nodiscard]] bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    [[nodiscard]] std::exception_ptr Exception() const { return _state ? _state->exception : nullptr; }

    // The value of a succeeded task; rethrows the fault of a failed one.
    decltype(auto) Result() const {
        if (_state->exception) std::rethrow_exception(_state->exception);
        // The parentheses make this return a reference into the shared state, so copy the value if
        // it must outlive the task. Call it after the task has completed, since the value is empty
        // before that.
        if constexpr (!std::is_void_v<T>) return (*_state->value);
    }

    // Runs `callback` when the task ends (at once when it has).
    void ContinueWith(std::function<void()> callback) const {
        if (_state->IsDone()) {
            callback();
            return;
        }
        // The handle and flag stay empty, so Run takes the callback branch.
        _state->continuations.push_back({{}, {}, std::move(callback)});
    }

    // A finished task is not waited for: the awaiting coroutine carries on without suspending, and
    // no continuation is stored.
    bool await_ready() const noexcept { return !_state || _state->IsDone(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> awaiting) const {
        // The awaiting promise must have an alive flag, as TaskPromise does. If its frame is
        // destroyed first, the stored entry is skipped when this task finishes.
        _state->continuations.push_back({awaiting, awaiting.promise().alive, {}});
    }
    decltype(auto) await_resume() const { return Result(); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <typename T>
detail::TaskPromise<T>::TaskPromise() {
    // Registration happens before the body runs, so the scheduler knows the frame from its first
    // wait on. With no current world the frame is not listed and DestroyAll will not reach it.
    this->scheduler = TaskScheduler::Current();
    if (this->scheduler != nullptr) {
        this->scheduler->AddFrame(this, std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
}

template <typename T>
detail::TaskPromise<T>::~TaskPromise() {
    *this->alive = false;
    if (this->scheduler != nullptr) this->scheduler->RemoveFrame(this);
}

template <typename T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    // Called before the body starts, so the caller's Task and the promise share one state even
    // when the body finishes at once.
    return Task<T>(this->state);
}

// A task completed by hand.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}
    [[nodiscard]] Task<T> GetTask() const { return Task<T>::FromState(_state); }
    template <typename U = T>
    bool TrySetResult(U&& value) requires(!std::is_void_v<T>) {
        // Checked before the value is stored, so a late call cannot replace a result that
        // listeners may already hold a reference to.
        if (_state->IsDone()) return false;
        _state->value.emplace(std::forward<U>(value));
        // Listeners run inside this call, so code that waits for the task may have gone on before
        // TrySetResult returns.
        _state->Finish(TaskStatus::Succeeded, nullptr);
        return true;
    }
    bool TrySetResult() requires(std::is_void_v<T>) {
        if (_state->IsDone()) return false;
        _state->Finish(TaskStatus::Succeeded, nullptr);
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (_state->IsDone()) return false;
        // The result is Faulted even for an OperationCanceledException; use TrySetCanceled for
        // Canceled.
        _state->Finish(TaskStatus::Faulted, std::move(error));
        return true;
    }
    bool TrySetCanceled() {
        if (_state->IsDone()) return false;
        // The exception is stored along with the status so that awaiting the task throws, as it
        // does for a coroutine that was cancelled.
        _state->Finish(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
        return true;
    }
    [[nodiscard]] bool IsDone() const { return _state->IsDone(); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <typename T>
Task<T> FromResult(T value) {
    // The source is local, but the returned task keeps the shared state alive. Awaiting it does
    // not suspend.
    TaskCompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}
Task<void> CompletedTask();

namespace detail {

// A wait resumed from the scheduler's per-frame poll.
class PolledAwaiter {
public:
    PolledAwaiter(std::function<bool()> ready, CancellationToken token, bool checkAtOnce)
        : _ready(std::move(ready)), _token(std::move(token)), _checkAtOnce(checkAtOnce) {}

    bool await_ready() {
        // A token that is already cancelled skips the suspension, and await_resume then throws.
        if (_token.IsCancellationRequested()) return true;
        // Without checkAtOnce the condition is not called here, so even one that is already true
        // waits for a later frame.
        return _checkAtOnce && _ready();
    }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> awaiting) {
        // Takes the flag from the concrete promise type, then passes a plain handle on. A false
        // return lets the coroutine continue at once.
        return Suspend(awaiting, awaiting.promise().alive);
    }
    // Read again after the wait, so cancellation wins even when the condition came true in the
    // same frame.
    void await_resume() const { _token.ThrowIfCancellationRequested(); }

private:
    bool Suspend(std::coroutine_handle<> handle, const std::shared_ptr<bool>& alive);
    std::function<bool()> _ready;
    CancellationToken _token;
    bool _checkAtOnce;
};

}  // namespace detail

detail::PolledAwaiter NextFrameAsync(CancellationToken token = {});
detail::PolledAwaiter DelayAsync(float seconds, CancellationToken token = {}, bool realtime = false);
detail::PolledAwaiter WaitUntilAsync(std::function<bool()> condition, CancellationToken token = {});

}  // namespace engine
