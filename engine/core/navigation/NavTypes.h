#pragma once
// Plain values shared by the navigation layer: the walkable rectangles, sample hits, path status, the
// state an agent reads back, and the tuning of the default system. The battlefield is the plane
// y = 0; a Vector2 inside the layer holds (world x, world z).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

enum class NavPathStatus : int { Complete = 0, Partial = 1, Invalid = 2 };

// An axis-aligned walkable rectangle on the ground plane.
struct NavRect {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;

    static constexpr NavRect FromCenter(float centerX, float centerZ, float width, float depth) {
        return {centerX - width * 0.5f, centerZ - depth * 0.5f, centerX + width * 0.5f, centerZ + depth * 0.5f};
    }
    [[nodiscard]] bool IsValid() const {
        return std::isfinite(minX) && std::isfinite(minZ) && std::isfinite(maxX) && std::isfinite(maxZ) &&
               maxX > minX && maxZ > minZ;
    }
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minZ && p.y <= maxZ;
    }
    [[nodiscard]] Vector2 Clamp(Vector2 p) const { return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minZ, maxZ)}; }
    constexpr bool operator==(const NavRect&) const = default;
};

// The result of sampling the walkable area.
struct NavMeshHit {
    Vector3 position{};
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

// Identifies an agent or obstacle inside the system that registered it.
struct NavAgentId {
    std::int32_t index = -1;
    [[nodiscard]] bool IsValid() const { return index >= 0; }
};
struct NavObstacleId {
    std::int32_t index = -1;
    [[nodiscard]] bool IsValid() const { return index >= 0; }
};

// What an agent reads back after each step. Vectors lie in the plane (y = 0). In the order a step reads
// and writes them: the flags, then what every step writes, the destination last.
struct NavAgentState {
    bool onNavMesh = false;
    bool pathPending = false;
    bool hasPath = false;
    NavPathStatus pathStatus = NavPathStatus::Complete;
    Vector3 position{};        // the simulated position (the next position of the transform)
    Vector3 velocity{};
    Vector3 desiredVelocity{};
    Vector3 steeringTarget{};  // the path corner the agent heads for
    float remainingDistance = 0.0f;  // along the path; infinite while a path is pending, 0 without one
    Vector3 destination{};     // the requested destination, moved onto the walkable area
};

// Tuning of the default navigation system.
struct NavigationSettings {
    float pathCellSize = 0.5f;        // side of a path-planning cell
    int maxPathCellsPerAxis = 256;    // the cells grow when the walkable area would need more
    float placementDistance = 2.0f;   // how far off the area an enabled or warped agent may be
    float avoidanceCellSize = 2.0f;   // least cell side of the neighbour grid
    float avoidanceHorizonSeconds = 0.5f;  // how far ahead a moving agent looks for others in its way
    float avoidanceSteering = 1.0f;   // how hard it steers around them
    float maxPushSpeed = 10.0f;       // fastest an agent is pushed by overlapping ones (units per second)
};

}  // namespace engine
