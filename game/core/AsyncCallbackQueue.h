#pragma once
// Runs queued asynchronous jobs one after another, never two at a time, each on the frame after the
// previous one delivered its value, and optionally folds the values into one reported when the
// queue runs dry.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "game/core/AsyncResult.h"
#include "game/core/RoutineExtensions.h"

template <typename T>
class AsyncCallbackQueue {
public:
    using Job = std::function<std::shared_ptr<AsyncResult<T>>()>;
    using Evaluator = std::function<T(const T&, const T&)>;

    AsyncCallbackQueue() = default;
    ~AsyncCallbackQueue() = default;
    AsyncCallbackQueue(const AsyncCallbackQueue&) = delete;
    AsyncCallbackQueue& operator=(const AsyncCallbackQueue&) = delete;

    void Enqueue(Job callback) {
        _callbacks.push_back(std::move(callback));
        if (_callbacks.size() == 1 && !_queueEvaluating) Evaluate();
    }

    // A new result for the end of the current run, or for the next frame when the queue is idle.
    std::shared_ptr<AsyncResult<T>> OnComplete(Evaluator resultEvaluator = nullptr) {
        _resultCallback = std::make_shared<AsyncResult<T>>();
        if (_queueEvaluating) {
            _resultEvaluator = std::move(resultEvaluator);
        } else {
            NextFrame([this] {
                if (_resultCallback) _resultCallback->Complete(_lastResult);
            });
        }
        return _resultCallback;
    }

    // Empties the queue and cancels the pending result; a running job is not stopped.
    void Clear() {
        _callbacks.clear();
        if (_resultCallback) _resultCallback->Cancel();
    }

    [[nodiscard]] bool IsEvaluating() const { return _queueEvaluating; }
    [[nodiscard]] std::size_t Pending() const { return _callbacks.size(); }
    [[nodiscard]] std::int64_t LastEvaluatedFrame() const { return _lastEvaluatedFrame; }
    [[nodiscard]] const T& LastResult() const { return _lastResult; }

private:
    void Evaluate() {
        _queueEvaluating = true;
        _lastEvaluatedFrame = engine::Time::FrameCount();
        Job job = std::move(_callbacks.front());
        _callbacks.pop_front();
        std::shared_ptr<AsyncResult<T>> result = job ? job() : nullptr;
        if (!result) {
            NextFrame([this] { StepToNext(); });  // a job that started nothing delivers nothing
            return;
        }
        auto takenIn = std::make_shared<bool>(false);
        std::weak_ptr<bool> alive = _alive;
        std::weak_ptr<AsyncResult<T>> weakResult = result;
        _running = result;
        result->OnComplete([this, alive, takenIn](const T& value) {
            if (alive.expired() || *takenIn) return;
            *takenIn = true;
            TakeIn(value);
        });
        // A job that ends by Error delivers Error's value, so the queue goes on.
        result->OnError([this, alive, takenIn, weakResult](std::exception_ptr) {
            auto r = weakResult.lock();
            if (alive.expired() || *takenIn || !r) return;
            *takenIn = true;
            TakeIn(r->Result());
        });
    }

    void TakeIn(const T& value) {
        if (!_resultEvaluator || _firstItem) {
            _firstItem = false;
            _lastResult = value;
        } else {
            _lastResult = _resultEvaluator(_lastResult, value);
        }
        NextFrame([this] { StepToNext(); });
    }

    void StepToNext() {
        _running.reset();
        if (!_callbacks.empty()) {
            Evaluate();
            return;
        }
        _queueEvaluating = false;
        if (_resultCallback) _resultCallback->Complete(_lastResult);
    }

    void NextFrame(std::function<void()> step) {
        std::weak_ptr<bool> alive = _alive;
        RoutineExtensions::StartGlobalRoutine(RoutineExtensions::NextFrameRoutine([alive, step = std::move(step)] {
            if (!alive.expired()) step();
        }));
    }

    std::deque<Job> _callbacks;
    bool _queueEvaluating = false;
    std::int64_t _lastEvaluatedFrame = 0;
    std::shared_ptr<AsyncResult<T>> _resultCallback;
    bool _firstItem = true;
    Evaluator _resultEvaluator;
    T _lastResult{};
    std::shared_ptr<AsyncResult<T>> _running;  // kept alive until its value is taken in
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
