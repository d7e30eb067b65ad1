/*
 * Passes each event straight to the handlers subscribed to it and keeps only the announced count
 * and two flags. Pushed results are not stored, so a late subscriber cannot read earlier ones from
 * the stream.
 */
#pragma once
// A push stream: announces how many results to expect, delivers them one by one, and ends.

#include <functional>

#include "game/core/HandlerList.h"

template <typename T>
class AsyncStream {
public:
    int AddOnResult(std::function<void(const T&)> handler) { return _onResult.Add(std::move(handler)); }
    void RemoveOnResult(int id) { _onResult.Remove(id); }
    int AddOnResultsCount(std::function<void(int)> handler) { return _onResultsCount.Add(std::move(handler)); }
    void RemoveOnResultsCount(int id) { _onResultsCount.Remove(id); }
    int AddCompleted(std::function<void()> handler) { return _completed.Add(std::move(handler)); }
    void RemoveCompleted(int id) { _completed.Remove(id); }

    void Push(const T& result) { _onResult.Run(result); }
    void SetResultsCount(int resultsCount) {
        // Stored before the handlers run, so they can already read it. Pushes are not checked
        // against it.
        _resultsCount = resultsCount;
        _onResultsCount.Run(resultsCount);
    }
    void Complete() {
        _completed.Run();
        // Set after the handlers, so one that asks IsCompleted during the first completion still
        // gets false.
        _isCompleted = true;
    }
    // Drops the result and completion handlers; the count handlers stay.
    void Cancel() {
        _cancelled = true;
        _completed.Clear();
        _onResult.Clear();
    }

    [[nodiscard]] bool IsCompleted() const { return _isCompleted; }
    [[nodiscard]] bool Cancelled() const { return _cancelled; }
    [[nodiscard]] int ResultsCount() const { return _resultsCount; }

private:
    HandlerList<const T&> _onResult;
    HandlerList<int> _onResultsCount;
    HandlerList<> _completed;
    bool _isCompleted = false;
    bool _cancelled = false;
    int _resultsCount = 0;
};
