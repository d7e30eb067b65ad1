#pragma once
// A second global routine host, on a hidden object that survives scene loads, with routines that can
// be registered under a key so that at most one routine per key runs.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace TarnWick {

class RoutineRunner final {
public:
    class RunningMan final : public engine::Component {
    public:
        // Set when the application quits and never reset: no runner is made after that.
        [[nodiscard]] static bool ApplicationHasQuit() { return _applicationHasQuit; }
        void OnApplicationQuit() override { _applicationHasQuit = true; }

    private:
        static inline bool _applicationHasQuit = false;
    };

    // The runner; made on first use. Null once the application has quit and the runner is gone.
    [[nodiscard]] static RunningMan* Instance();

    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void StopRoutine(engine::RoutineHandle handle);

    [[nodiscard]] static bool HasRegisteredRoutine(const std::string& _key);
    // With the key already registered: throws OperationCanceledError when `_throwOnDuplicate`,
    // otherwise stops the registered routine first.
    static engine::RoutineHandle StartRegisteredRoutine(const std::string& _key, engine::Routine _routine,
                                                        bool _throwOnDuplicate);
    static bool StopRegisteredRoutine(const std::string& _key);
    // Runs the routine to its end, then forgets its key.
    static engine::Routine RunRegistered_CR(std::string _key, engine::Routine _routine);

private:
    static inline engine::Handle<RunningMan> runner;
    static inline std::map<std::string, engine::RoutineHandle> registeredRoutines;
};

}  // namespace TarnWick
