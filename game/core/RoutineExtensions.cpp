/*
 * Provides coroutine bodies for common waits, and thin starters that run them on a component. A
 * starter moves its arguments into a body and hands that to the host, so the timing lives in the
 * bodies alone. Code without a component goes through a host object made on demand, which the
 * global start and stop calls reach through one static handle.
 */
#include "game/core/RoutineExtensions.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Exceptions.h"

using engine::Routine;
using engine::RoutineHandle;

// The handle reads as null before the first call and again once the host is gone, so either case
// makes a new host. With no current world nothing starts and an empty handle comes back.
RoutineHandle RoutineExtensions::StartGlobalRoutine(Routine routine) {
    if (globalRoutinesHost.Get() == nullptr) {
        engine::World* world = engine::World::Current();
        if (world == nullptr) return {};
        engine::GameObject* go = world->CreateGameObject("GlobalRoutinesHost");
        globalRoutinesHost = go->AddComponent<GlobalRoutinesHost>();
        world->DontDestroyOnLoad(go);
    }
    return globalRoutinesHost->StartRoutine(std::move(routine));
}

void RoutineExtensions::StopGlobalRoutine(RoutineHandle handle) {
    if (GlobalRoutinesHost* host = globalRoutinesHost.Get()) host->StopRoutine(handle);
}

void RoutineExtensions::StopAllGlobalRoutines() {
    if (GlobalRoutinesHost* host = globalRoutinesHost.Get()) host->StopAllRoutines();
}

Routine RoutineExtensions::DelayedCallbackRoutine(float _time, Callback _callback) {
    co_await engine::WaitForSeconds(_time);
    if (_callback) _callback();
}

Routine RoutineExtensions::NextFrameRoutine(Callback _callback) {
    co_await engine::NextFrame();
    if (_callback) _callback();
}

// The frame's time is added before the first report, so with _time 1 and frames of 0.25 the
// callback gets 0.25, 0.5, 0.75 and then exactly 1, followed by _onComplete.
Routine RoutineExtensions::TransitionCallbackRoutine(float _time, ProgressCallback _callback, Callback _onComplete) {
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        // Testing for the end first also keeps a _time of 0 away from the division below.
        if (elapsed >= _time) {
            if (_callback) _callback(1.0f);
            if (_onComplete) _onComplete();
            co_return;
        }
        if (_callback) _callback(std::clamp(elapsed / _time, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

Routine RoutineExtensions::TransitionLoopCallbackRoutine(float _time, ProgressCallback _callback) {
    for (;;) {
        // The callback is copied, not moved, because the next pass needs it again. Each pass
        // counts from 0, so time beyond _time is dropped.
        co_await TransitionCallbackRoutine(_time, _callback, nullptr);
        // A transition of no length ends within its first step; without a frame between two of
        // them the loop would never give the frame back.
        if (_time <= 0.0f) co_await engine::NextFrame();
    }
}

Routine RoutineExtensions::ConditionCallbackRoutine(std::function<bool()> _conditionCallback,
                                                    Callback _completeCallback) {
    while (!_conditionCallback()) co_await engine::NextFrame();
    if (_completeCallback) _completeCallback();
}

Routine RoutineExtensions::WaitAllRoutine(Callback _callback, Yields _yields) {
    // This wait comes before the first check, so even an empty list calls back no earlier than the
    // next frame.
    co_await engine::NextFrame();
    for (;;) {
        // Null entries count as finished. The scan stops at the first entry still waiting, so
        // later ones are not polled in that frame.
        bool waiting = std::any_of(_yields.begin(), _yields.end(), [](const auto& y) { return y && y->KeepWaiting(); });
        if (!waiting) break;
        co_await engine::NextFrame();
    }
    if (_callback) _callback();
}

Routine RoutineExtensions::WaitEndFrameRoutine(Callback _callback) {
    co_await engine::WaitForEndOfFrame();
    _callback();
}

RoutineHandle RoutineExtensions::DelayedCallback(engine::Component& host, float _time, Callback _callback) {
    return host.StartRoutine(DelayedCallbackRoutine(_time, std::move(_callback)));
}

RoutineHandle RoutineExtensions::NextFrame(engine::Component& host, Callback _callback) {
    return host.StartRoutine(NextFrameRoutine(std::move(_callback)));
}

RoutineHandle RoutineExtensions::TransitionCallback(engine::Component& host, float _time, ProgressCallback _callback,
                                                    Callback _onComplete) {
    return host.StartRoutine(TransitionCallbackRoutine(_time, std::move(_callback), std::move(_onComplete)));
}

RoutineHandle RoutineExtensions::TransitionLoopCallback(engine::Component& host, float _time,
                                                        ProgressCallback _callback) {
    return host.StartRoutine(TransitionLoopCallbackRoutine(_time, std::move(_callback)));
}

RoutineHandle RoutineExtensions::ConditionCallback(engine::Component& host, std::function<bool()> _conditionCallback,
                                                   Callback _completeCallback) {
    // Checked here because a coroutine's own checks would run only with its body, not at this
    // call.
    if (!_conditionCallback) throw ArgumentNullException("_conditionCallback", "Condition callback cannot be null");
    return host.StartRoutine(ConditionCallbackRoutine(std::move(_conditionCallback), std::move(_completeCallback)));
}
