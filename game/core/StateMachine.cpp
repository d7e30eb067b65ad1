/*
 * Switches between shared states and runs their optional actions, handing each action the machine
 * itself. A null state is accepted and leaves the machine idle.
 */
#include "game/core/StateMachine.h"

#include <utility>

namespace Tarnwick {

StateMachine::StateMachine(std::shared_ptr<State> initialState) { ChangeState(std::move(initialState), true); }

void StateMachine::ChangeState(std::shared_ptr<State> state, bool canTransitionToSelf) {
    if (!CanTransitionToState(state, canTransitionToSelf)) return;
    _previousState = _currentState;
    // Exit still sees the old state as current with its time not yet reset, while Enter sees the
    // new state at time 0.
    if (_currentState && _currentState->Exit) _currentState->Exit(*this);
    _currentState = std::move(state);
    _timeSpentInCurrentState = 0.0f;
    if (_currentState && _currentState->Enter) _currentState->Enter(*this);
}

void StateMachine::Update(float deltaTime) {
    _timeSpentInCurrentState += deltaTime;
    if (_currentState && _currentState->Update) _currentState->Update(*this);
}

bool StateMachine::CanTransitionToState(const std::shared_ptr<State>& state, bool canTransitionToSelf) const {
    return state != _currentState || canTransitionToSelf;
}

}  // namespace Tarnwick
