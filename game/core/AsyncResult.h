#pragma once
// A one-shot result: the code that starts some work returns it at once and later calls Complete
// (or Error). Callers register callbacks, wait on it from a routine (it is a custom wait), or read
// it as a task.

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/core/HandlerList.h"

template <typename T>
class AsyncResult : public engine::CustomYieldInstruction {
public:
    using CompletedHandler = std::function<void(const T&)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    AsyncResult() = default;
    ~AsyncResult() override = default;

    [[nodiscard]] static std::shared_ptr<AsyncResult> AlreadyCompleted(T value) {
        auto result = std::make_shared<AsyncResult>();
        result->Complete(std::move(value));
        return result;
    }

    // The Completed event. Adding to a completed result calls the handler at once and keeps nothing.
    int AddCompleted(CompletedHandler handler) {
        if (_isCompleted) {
            if (handler) handler(_result);
            return 0;
        }
        return _completed.Add(std::move(handler));
    }
    void RemoveCompleted(int id) { _completed.Remove(id); }
    int AddError(ErrorHandler handler) { return _error.Add(std::move(handler)); }
    void RemoveError(int id) { _error.Remove(id); }

    // No guard: a second call overwrites the result and runs the handlers still subscribed.
    virtual AsyncResult& Complete(T result) {
        _result = std::move(result);
        _completed.Run(_result);
        _isCompleted = true;
        PruneTasks();
        return *this;
    }

    // Ends the work as failed: the error handlers run (not the Completed ones), and tasks read from
    // this result are faulted instead of waiting for ever.
    void Error(std::exception_ptr exception, T result) {
        _result = std::move(result);
        _exception = exception;
        _error.Run(_exception);
        _isCompleted = true;
        FaultTasks();
    }

    // Drops the Completed handlers; the result is not completed by this. Tasks read from it end
    // as cancelled.
    void Cancel() {
        _cancelled = true;
        _completed.Clear();
        auto sources = std::move(_taskSources);
        _taskSources.clear();
        for (auto& source : sources) source->TrySetCanceled();
    }

    // Runs once: at once when completed, else at the first Complete.
    AsyncResult& OnComplete(CompletedHandler _callback) {
        if (!_callback) return *this;
        if (_isCompleted) {
            _callback(_result);
            return *this;
        }
        auto id = std::make_shared<int>(0);
        *id = _completed.Add([this, id, callback = std::move(_callback)](const T& value) {
            _completed.Remove(*id);
            callback(value);
        });
        return *this;
    }

    AsyncResult& OnError(ErrorHandler _callback) {
        if (!_callback) return *this;
        if (_isCompleted && _exception) {
            _callback(_exception);
            return *this;
        }
        auto id = std::make_shared<int>(0);
        *id = _error.Add([this, id, callback = std::move(_callback)](std::exception_ptr e) {
            _error.Remove(*id);
            callback(e);
        });
        return *this;
    }

    // A new task each read: it succeeds with the completed value, and is faulted by Error.
    [[nodiscard]] engine::Task<T> Task() {
        auto source = std::make_shared<engine::TaskCompletionSource<T>>();
        if (_isCompleted && _exception) {
            source->TrySetException(_exception);
            return source->GetTask();
        }
        AddCompleted([source](const T& value) { source->TrySetResult(value); });
        if (!source->IsDone()) _taskSources.push_back(source);
        return source->GetTask();
    }

    bool KeepWaiting() override { return !_isCompleted; }

    [[nodiscard]] const T& Result() const { return _result; }
    [[nodiscard]] std::exception_ptr Exception() const { return _exception; }
    [[nodiscard]] bool IsCompleted() const { return _isCompleted; }
    [[nodiscard]] bool Cancelled() const { return _cancelled; }

private:
    void PruneTasks() {
        std::erase_if(_taskSources, [](const auto& source) { return source->IsDone(); });
    }
    void FaultTasks() {
        auto sources = std::move(_taskSources);
        _taskSources.clear();
        for (auto& source : sources) source->TrySetException(_exception);
    }

    HandlerList<const T&> _completed;
    T _result{};
    std::exception_ptr _exception;
    bool _isCompleted = false;
    bool _cancelled = false;
    HandlerList<std::exception_ptr> _error;
    std::vector<std::shared_ptr<engine::TaskCompletionSource<T>>> _taskSources;
};
