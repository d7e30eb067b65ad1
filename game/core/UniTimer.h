#pragma once
// Calls an asynchronous method again and again, one period of game time after the end of each call,
// until stopped. It keeps running when nobody holds it any more.

#include <functional>

#include "engine/core/Task.h"

class UniTimer final {
public:
    using Method = std::function<engine::Task<void>()>;

    UniTimer(float secondsPeriod, Method method);

    void Stop() { _source.Cancel(); }
    [[nodiscard]] int PeriodMilliseconds() const { return _period; }

    engine::Task<void> RunTimerAsync(engine::CancellationToken token);

private:
    // Static, with its state by value: the loop outlives the timer object.
    static engine::Task<void> Loop(int periodMilliseconds, Method method, engine::CancellationToken token);

    int _period;
    Method _method;
    engine::CancellationTokenSource _source;
};
