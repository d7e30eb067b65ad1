#pragma once
// A global routine host for code without a component of its own, and ready-made routines for a
// delayed call, a call on the next frame, timed transitions, a call once a condition holds, once
// several waits are over, and at the end of the frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

// Runs the global routines; it has no behaviour of its own and survives scene loads.
class GlobalRoutinesHost final : public engine::Component {};

class RoutineExtensions final {
public:
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;
    using Yields = std::vector<std::shared_ptr<engine::CustomYieldInstruction>>;

    static engine::RoutineHandle StartGlobalRoutine(engine::Routine routine);
    static void StopGlobalRoutine(engine::RoutineHandle handle);
    static void StopAllGlobalRoutines();
    [[nodiscard]] static GlobalRoutinesHost* GlobalHost() { return globalRoutinesHost.Get(); }

    // Routines (not started).
    static engine::Routine DelayedCallbackRoutine(float _time, Callback _callback);
    static engine::Routine NextFrameRoutine(Callback _callback);
    static engine::Routine TransitionCallbackRoutine(float _time, ProgressCallback _callback, Callback _onComplete);
    static engine::Routine TransitionLoopCallbackRoutine(float _time, ProgressCallback _callback);
    static engine::Routine ConditionCallbackRoutine(std::function<bool()> _conditionCallback,
                                                    Callback _completeCallback);
    static engine::Routine WaitAllRoutine(Callback _callback, Yields _yields);
    static engine::Routine WaitEndFrameRoutine(Callback _callback);

    // Starters: run the routine on `host` and return its handle.
    static engine::RoutineHandle DelayedCallback(engine::Component& host, float _time, Callback _callback);
    static engine::RoutineHandle NextFrame(engine::Component& host, Callback _callback);
    static engine::RoutineHandle TransitionCallback(engine::Component& host, float _time, ProgressCallback _callback,
                                                    Callback _onComplete);
    static engine::RoutineHandle TransitionLoopCallback(engine::Component& host, float _time,
                                                        ProgressCallback _callback);
    // Throws ArgumentNullException for an absent condition, and starts nothing.
    static engine::RoutineHandle ConditionCallback(engine::Component& host, std::function<bool()> _conditionCallback,
                                                   Callback _completeCallback);
    template <typename... Waits>
    static engine::RoutineHandle WaitAll(engine::Component& host, Callback _callback, Waits... _yields) {
        return host.StartRoutine(WaitAllRoutine(std::move(_callback), Yields{std::move(_yields)...}));
    }

private:
    static inline engine::Handle<GlobalRoutinesHost> globalRoutinesHost;
};
