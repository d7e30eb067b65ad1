#include "game/core/OrvelUtils_Routines.h"

#include "engine/core/Time.h"

namespace TarnWick::OrvelUtils {

namespace {

// Answers whether the counter has reached the frame count, then counts the poll.
class FrameCountWait final : public engine::CustomYieldInstruction {
public:
    explicit FrameCountWait(int frames) : _frames(frames) {}
    bool KeepWaiting() override {
        const bool reached = _counter >= _frames;
        ++_counter;
        return !reached;
    }

private:
    int _frames;
    int _counter = 0;
};

}  // namespace

engine::RoutineHandle WaitToExecute(engine::Component& component, float _duration, Callback _callback,
                                    bool _useRealtime) {
    if (_duration <= 0.0f) {
        if (_callback) _callback();
        return {};
    }
    if (_useRealtime) {
        return component.StartRoutine(
            CallbackAfterOperation_CR(engine::WaitForSecondsRealtime(_duration), std::move(_callback)));
    }
    return component.StartRoutine(CallbackAfterOperation_CR(engine::WaitForSeconds(_duration), std::move(_callback)));
}

engine::RoutineHandle ExecuteAtEndOfFrame(engine::Component& component, Callback _callback) {
    return component.StartRoutine(CallbackAfterOperation_CR(engine::WaitForEndOfFrame(), std::move(_callback)));
}

engine::RoutineHandle ExecuteAfterFrames(engine::Component& component, int _frames, Callback _callback) {
    std::shared_ptr<engine::CustomYieldInstruction> wait = std::make_shared<FrameCountWait>(_frames);
    return component.StartRoutine(CallbackAfterOperation_CR(std::move(wait), std::move(_callback)));
}

engine::RoutineHandle ExecuteOnConditionOrAfterTime(engine::Component& component, std::function<bool()> _condition,
                                                    float _maxDuration, Callback _callback, bool _useRealtime) {
    return component.StartRoutine(
        WaitForConditionOrTime_CR(std::move(_condition), _maxDuration, _useRealtime, std::move(_callback)));
}

engine::Routine WaitForConditionOrTime_CR(std::function<bool()> _condition, float _maxDuration, bool _useRealtime,
                                          Callback _callback) {
    float elapsed = 0.0f;
    while (elapsed < _maxDuration && !(_condition && _condition())) {
        co_await engine::NextFrame();
        elapsed += _useRealtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    }
    if (_callback) _callback();
}

}  // namespace TarnWick::OrvelUtils
