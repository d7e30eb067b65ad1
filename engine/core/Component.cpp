/*
 * Carries out the parts of a component that need its game object or the world: a change of the
 * enabled flag, or a request to start or stop routines, is checked against the component's own
 * state and then handed to the world reached through the game object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StoppedRunning.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Reported ahead of the return below, so that disabling is noted on an inactive object too.
    if (!enabled) detail::NoteMayHaveStoppedRunning();
    if (enabled && _gameObject != nullptr) _gameObject->GetWorld().MarkMayBeReady(*this);
    // Before Awake, after OnDestroy or on an inactive object only the flag changes; the world gets
    // no enable or disable call.
    if (_gameObject == nullptr || !_awoken || _destroyed || !_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        _gameObject->GetWorld().EnableComponent(*this);
    } else {
        _gameObject->GetWorld().DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject != nullptr && _gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_gameObject == nullptr) return {};
    if (_destroyed || !_gameObject->ActiveInHierarchy()) {
        EngineLog::Error("Routine couldn't be started because the object '" + _gameObject->Name() +
                         "' is inactive");
        return {};
    }
    return _gameObject->GetWorld().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (_gameObject != nullptr) _gameObject->GetWorld().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (_gameObject != nullptr) _gameObject->GetWorld().StopRoutinesOf(this);
}

}  // namespace engine
