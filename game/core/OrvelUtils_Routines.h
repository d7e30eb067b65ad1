#pragma once
// Starters for a call after a delay in game or real time, at the end of the frame, after a number of
// frames, and when a condition holds or a time limit runs out.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace TarnWick::OrvelUtils {

using Callback = std::function<void()>;

// With `_duration` <= 0 the callback runs at once and no routine starts.
engine::RoutineHandle WaitToExecute(engine::Component& component, float _duration, Callback _callback,
                                    bool _useRealtime = false);
engine::RoutineHandle ExecuteAtEndOfFrame(engine::Component& component, Callback _callback);
// The callback runs at the (_frames + 1)-th poll of a counting wait; the first poll is at once.
engine::RoutineHandle ExecuteAfterFrames(engine::Component& component, int _frames, Callback _callback);
engine::RoutineHandle ExecuteOnConditionOrAfterTime(engine::Component& component, std::function<bool()> _condition,
                                                    float _maxDuration, Callback _callback, bool _useRealtime = false);

// Gives the wait once (or runs the nested routine), then calls the callback.
template <typename Wait>
engine::Routine CallbackAfterOperation_CR(Wait _instruction, Callback _callback) {
    co_await std::move(_instruction);
    if (_callback) _callback();
}
engine::Routine WaitForConditionOrTime_CR(std::function<bool()> _condition, float _maxDuration, bool _useRealtime,
                                          Callback _callback);

}  // namespace TarnWick::OrvelUtils
