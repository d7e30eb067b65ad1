#pragma once
// A unit that walks the walkable area: it follows a path to its destination, keeps clear of other
// agents and of obstacles, and (unless told otherwise) moves and turns its object. It joins the
// world's navigation system while enabled and on an active object; the system steps it once per
// physics step. The agent moves its object in x and z; placing it (on enable and by Warp) puts it
// on the ground plane y = 0.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/navigation/NavTypes.h"

namespace engine {

class INavigationSystem;

class NavAgent final : public Component {
public:
    // The navigation system steps the agent; it has no per-frame callbacks of its own.
    NavAgent() { SkipFrameCallbacks(); }

    // Settings, read at every step. The radius is scaled by the object's horizontal scale.
    float speed = 3.5f;             // top speed, units per second
    float acceleration = 8.0f;      // units per second squared
    float angularSpeed = 120.0f;    // turning, degrees per second
    float stoppingDistance = 0.0f;  // the agent stops this close to the end of its path
    float radius = 0.5f;
    // Lower is more important: an agent gives way to (and is pushed by) agents with a lower number.
    int avoidancePriority = 50;
    bool autoBraking = true;        // slow down before the end of the path instead of overshooting
    bool isStopped = false;         // keeps the path but does not follow it
    bool updatePosition = true;     // off: the agent simulates but leaves the object where it is
    bool updateRotation = true;     // off: the agent does not turn the object

    // Read back from the last step (defaults while the agent is not registered).
    [[nodiscard]] bool IsOnNavMesh() const { return State().onNavMesh; }
    [[nodiscard]] bool PathPending() const { return State().pathPending; }
    [[nodiscard]] bool HasPath() const { return State().hasPath; }
    [[nodiscard]] NavPathStatus PathStatus() const { return State().pathStatus; }
    [[nodiscard]] float RemainingDistance() const { return State().remainingDistance; }
    [[nodiscard]] Vector3 Velocity() const { return State().velocity; }
    [[nodiscard]] Vector3 DesiredVelocity() const { return State().desiredVelocity; }
    [[nodiscard]] Vector3 Destination() const { return State().destination; }
    [[nodiscard]] Vector3 NextPosition() const { return State().position; }
    [[nodiscard]] Vector3 SteeringTarget() const { return State().steeringTarget; }
    [[nodiscard]] std::vector<Vector3> PathCorners() const;

    // Asks for a path to the target; the path is ready at the next physics step (PathPending until
    // then). False, with an error logged, when the agent is disabled or off the walkable area.
    bool SetDestination(Vector3 target);
    void ResetPath();
    // Moves the agent (and its object) to the walkable point nearest the position, within the
    // placement distance, and drops its path. False and no change when there is none.
    bool Warp(Vector3 position);
    // Moves by the offset without pathing, held to the walkable area.
    void Move(Vector3 offset);

    // The system this agent is registered with; null while disabled.
    [[nodiscard]] INavigationSystem* System() const { return _system; }
    // Called by a navigation system that goes away while the agent is still registered.
    void DetachFromSystem();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;  // keeps _state pointing at this agent's slot while registered

    [[nodiscard]] const NavAgentState& State() const { return _state != nullptr ? *_state : SystemState(); }
    [[nodiscard]] const NavAgentState& SystemState() const;

    INavigationSystem* _system = nullptr;
    NavAgentId _id{};
    // The engine's own system hands out where it keeps this agent's state, so that reading it back
    // (every step, for every unit) takes no call; any other system is asked each time.
    const NavAgentState* _state = nullptr;
};

}  // namespace engine
