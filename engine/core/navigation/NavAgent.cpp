/*
 * Forwards an agent's calls to its world's navigation system, using the id received on enabling.
 * Without a system, reads give default state, SetDestination and Warp return false, and ResetPath
 * and Move do nothing.
 */
#include "engine/core/navigation/NavAgent.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/navigation/INavigationSystem.h"
#include "engine/core/navigation/Navigation.h"

namespace engine {

namespace {
const NavAgentState& Unregistered() {
    // Static because callers receive a reference that must outlive the call.
    static const NavAgentState state{};
    return state;
}
}  // namespace

void NavAgent::OnEnable() {
    _system = &Navigation::Of(GetWorld());
    _id = _system->AddAgent(*this);
}

void NavAgent::OnDisable() {
    // Removal needs _id, so it comes before the detach that clears it. The system is already null
    // if it went away first.
    if (_system != nullptr) _system->RemoveAgent(_id);
    DetachFromSystem();
}

void NavAgent::DetachFromSystem() {
    _system = nullptr;
    _id = {};
    // State() prefers this pointer over asking the system, so a leftover one would be read after
    // the slot is gone.
    _state = nullptr;
}

const NavAgentState& NavAgent::SystemState() const {
    return _system != nullptr ? _system->AgentState(_id) : Unregistered();
}

std::vector<Vector3> NavAgent::PathCorners() const {
    std::vector<Vector3> corners;
    if (_system != nullptr) _system->GetPathCorners(_id, corners);
    return corners;
}

bool NavAgent::SetDestination(Vector3 target) {
    if (_system == nullptr) {
        EngineLog::Write(LogLevel::Error,
                         fmt::format("Navigation agent '{}' cannot take a destination: it is disabled",
                                     GetGameObject().Name()),
                         this);
        return false;
    }
    return _system->SetDestination(_id, target);
}

void NavAgent::ResetPath() {
    if (_system != nullptr) _system->ResetPath(_id);
}

bool NavAgent::Warp(Vector3 position) { return _system != nullptr && _system->Warp(_id, position); }

void NavAgent::Move(Vector3 offset) {
    if (_system != nullptr) _system->Move(_id, offset);
}

}  // namespace engine
