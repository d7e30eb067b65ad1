#pragma once
// Implemented by components beside an Animator to hear its clip events and state changes. Only
// active, enabled listeners on the animator's own object are called.

#include "engine/core/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

class IAnimationEventListener {
public:
    virtual ~IAnimationEventListener() = default;
    virtual void OnAnimationEvent(int index) = 0;
};

// Enter comes when a state starts to play (at the start of a transition into it); exit when it has
// stopped (at the end of the transition out of it, or when another state is played outright).
class IAnimatorStateListener {
public:
    virtual ~IAnimatorStateListener() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
};

}  // namespace engine
