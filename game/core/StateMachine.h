#pragma once
// A state machine of delegate states: each state has optional enter, update and exit actions.

#include <functional>
#include <memory>

namespace Tarnwick {

class StateMachine;

struct State {
    using Action = std::function<void(StateMachine&)>;
    Action Enter;
    Action Update;
    Action Exit;
};

class StateMachine {
public:
    // Enters the initial state.
    explicit StateMachine(std::shared_ptr<State> initialState);

    // Nothing when the state is the current one and canTransitionToSelf is false; otherwise the current
    // state's Exit runs, the state becomes current with its time reset, and its Enter runs.
    void ChangeState(std::shared_ptr<State> state, bool canTransitionToSelf = false);
    // Adds the frame time, then runs the current state's Update.
    void Update(float deltaTime);
    [[nodiscard]] bool CanTransitionToState(const std::shared_ptr<State>& state, bool canTransitionToSelf) const;

    [[nodiscard]] const std::shared_ptr<State>& CurrentState() const { return _currentState; }
    [[nodiscard]] const std::shared_ptr<State>& PreviousState() const { return _previousState; }
    [[nodiscard]] float TimeSpentInCurrentState() const { return _timeSpentInCurrentState; }

private:
    std::shared_ptr<State> _currentState;
    std::shared_ptr<State> _previousState;
    float _timeSpentInCurrentState = 0.0f;
};

}  // namespace Tarnwick
