/*
 * Starts a loop on construction that waits, checks for cancellation, then awaits the method.
 */
#include "game/core/UniTimer.h"

// The period is cut to whole milliseconds, so 0.0005 seconds becomes 0 and the method runs frame
// by frame.
UniTimer::UniTimer(float secondsPeriod, Method method)
    : _period(static_cast<int>(secondsPeriod * 1000.0f)), _method(std::move(method)) {
    engine::Task<void> running = RunTimerAsync(_source.Token());
    (void)running;  // nobody waits for it
}

engine::Task<void> UniTimer::RunTimerAsync(engine::CancellationToken token) {
    return Loop(_period, _method, std::move(token));
}

engine::Task<void> UniTimer::Loop(int periodMilliseconds, Method method, engine::CancellationToken token) {
    for (;;) {
        if (periodMilliseconds > 0) {
            co_await engine::DelayAsync(static_cast<float>(periodMilliseconds) / 1000.0f, token);
        } else {
            co_await engine::NextFrameAsync(token);  // a zero period must still give the frame back
        }
        // Checked between the wait and the call: a stop during the wait prevents the next call.
        if (token.IsCancellationRequested()) co_return;
        if (method) co_await method();
    }
}
