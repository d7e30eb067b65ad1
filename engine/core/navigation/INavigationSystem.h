#pragma once
// What the game asks of navigation: the walkable area, position sampling, agents that walk paths
// with local avoidance, and obstacles that carve holes paths go around. NavigationSystem is the
// engine's own; another navigation library can stand in behind this interface (Navigation::Install).

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/navigation/NavTypes.h"

namespace engine {

class NavAgent;
class NavObstacle;

// A system that goes away while agents or obstacles are still registered calls their
// DetachFromSystem, so they never reach it again.
class INavigationSystem {
public:
    virtual ~INavigationSystem() = default;

    // --- walkable area ---
    // Replaces the walkable area by the union of the rectangles; invalid ones are left out.
    virtual void SetWalkableArea(std::vector<NavRect> rects) = 0;
    [[nodiscard]] virtual const std::vector<NavRect>& WalkableArea() const = 0;
    // The nearest walkable point within maxDistance of the point (distance measured in 3D, the
    // area lying at y = 0); false and an empty hit when there is none.
    virtual bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const = 0;

    // One physics step: pending paths, steering, avoidance, movement, transforms.
    virtual void Step(float deltaSeconds) = 0;

    // --- agents (NavAgent calls these; the id is valid while the agent is registered) ---
    virtual NavAgentId AddAgent(NavAgent& agent) = 0;
    virtual void RemoveAgent(NavAgentId id) = 0;
    [[nodiscard]] virtual const NavAgentState& AgentState(NavAgentId id) const = 0;
    virtual bool SetDestination(NavAgentId id, Vector3 target) = 0;
    virtual void ResetPath(NavAgentId id) = 0;
    virtual bool Warp(NavAgentId id, Vector3 position) = 0;
    virtual void Move(NavAgentId id, Vector3 offset) = 0;
    // The corners of the current path, the last one its end; empty without a path.
    virtual void GetPathCorners(NavAgentId id, std::vector<Vector3>& corners) const = 0;

    // --- obstacles ---
    virtual NavObstacleId AddObstacle(NavObstacle& obstacle) = 0;
    virtual void RemoveObstacle(NavObstacleId id) = 0;
};

}  // namespace engine
