#pragma once
// The engine's own navigation: a walkable area made of rectangles, disc obstacles (carving ones cut
// holes that paths go around), path planning on a coarse grid, and agents that follow their paths
// with local avoidance found through a neighbour grid. A step costs about linear time in the number
// of agents and allocates nothing once its buffers have grown. Agents and obstacles are visited in
// the order they registered, so the same inputs give the same positions on every run.
//
// Avoidance priority: of two overlapping agents the one with the higher number is pushed aside and
// the other keeps its way; equal numbers share the push. A moving agent steers around agents ahead
// of it that are at least as important as itself and walks through the others.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/navigation/INavigationSystem.h"
#include "engine/core/navigation/NavGeometry.h"
#include "engine/core/navigation/NavPathPlanner.h"
#include "engine/core/navigation/NavTypes.h"
#include "engine/core/navigation/NeighbourGrid.h"

namespace engine {

class GameObject;
class Transform;

class NavigationSystem final : public INavigationSystem {
public:
    // The walkable area a new system starts with, until the battle set-up gives its own.
    static constexpr NavRect DefaultArea{-100.0f, -100.0f, 100.0f, 100.0f};

    explicit NavigationSystem(NavigationSettings settings = {});
    // Detaches the agents and obstacles still registered.
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    [[nodiscard]] const NavigationSettings& Settings() const { return _settings; }
    [[nodiscard]] int AgentCount() const { return static_cast<int>(_order.size()); }

    void SetWalkableArea(std::vector<NavRect> rects) override;
    [[nodiscard]] const std::vector<NavRect>& WalkableArea() const override { return _geometry.Rects(); }
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const override;

    void Step(float deltaSeconds) override;

    // How many neighbours the neighbour pass tests at once: eight where the processor has AVX2, four
    // (its baseline) otherwise. Both widths move the agents to the same bits; a new system takes the
    // widest the processor has.
    enum class NeighbourLanes : std::uint8_t { Four = 4, Eight = 8 };
    [[nodiscard]] static bool Supports(NeighbourLanes lanes);
    [[nodiscard]] static NeighbourLanes WidestNeighbourLanes();
    [[nodiscard]] NeighbourLanes GetNeighbourLanes() const { return _neighbourLanes; }
    // False, keeping the width, when the processor cannot run the one asked for.
    bool SetNeighbourLanes(NeighbourLanes lanes);

    NavAgentId AddAgent(NavAgent& agent) override;
    void RemoveAgent(NavAgentId id) override;
    [[nodiscard]] const NavAgentState& AgentState(NavAgentId id) const override;
    bool SetDestination(NavAgentId id, Vector3 target) override;
    void ResetPath(NavAgentId id) override;
    bool Warp(NavAgentId id, Vector3 position) override;
    void Move(NavAgentId id, Vector3 offset) override;
    void GetPathCorners(NavAgentId id, std::vector<Vector3>& corners) const override;

    NavObstacleId AddObstacle(NavObstacle& obstacle) override;
    void RemoveObstacle(NavObstacleId id) override;

private:
    // Laid out by when a step reads it, on whole cache lines: the first line holds all that the
    // preparing of a standing agent reads (its state's flags among them), the second the rest of the
    // state that every step writes, the third what an agent walking a path needs, the last what only a
    // turn and a new destination need. (The desired velocity lives only within a step.)
    struct alignas(64) AgentSlot {
        NavAgent* agent = nullptr;      // null while the slot is free
        GameObject* object = nullptr;   // the agent's object, which a component never leaves
        std::uint64_t placementVersion = 0;
        Vector2 position;
        Vector2 velocity;
        float radius = 0.5f;            // scaled by the object
        Vector3 written;                // the transform position last written
        bool followsTransform = true;   // updatePosition as seen at the last step
        NavAgentState state;
        std::uint64_t pathVersion = 0;  // geometry version the path was planned on
        std::size_t corner = 0;         // the corner being walked to
        std::vector<Vector2> corners;   // the path after the start; the last one its end
        std::vector<float> after;       // path length from each corner to the end
        Vector2 requested;              // the destination as asked for
        Quaternion writtenRotation;     // the transform rotation last written
        Vector2 facing{0.0f, 1.0f};     // the heading of writtenRotation, (x, z)
        float turnStepDegrees = -1.0f;  // the last turn limit, with its cosine and sine
        float turnStepCos = 1.0f;
        float turnStepSin = 0.0f;
    };
    struct ObstacleSlot {
        NavObstacle* obstacle = nullptr;  // null while the slot is free
        Vector2 center;
        float radius = 0.0f;
        Vector2 carvedCenter;  // where its hole is cut
        float carvedRadius = 0.0f;
        bool carved = false;
    };

    // What the integration needs of a live agent's component and object, read while the agents are
    // prepared: nothing that runs between the two changes an agent's settings or an object's parent, so
    // the integration reads these instead of walking to the component and the object again.
    struct LiveMove {
        GameObject* object;
        float acceleration;
        float stoppingDistance;
        float angularSpeed;
        bool root;  // the object has no parent: its world placement is its local one
        bool isStopped;
        bool updatePosition;
        bool updateRotation;
    };

    [[nodiscard]] AgentSlot* Slot(NavAgentId id);
    [[nodiscard]] const AgentSlot* Slot(NavAgentId id) const;
    // A radius on the object, grown by the object's horizontal scale.
    [[nodiscard]] static float ScaledRadius(float radius, const Transform& transform);
    bool Place(AgentSlot& slot, Vector3 at, bool writeTransform);
    void ClearPath(AgentSlot& slot);
    void PlanPath(AgentSlot& slot);
    // Back onto the walkable area when off it (the test inline: every agent makes it every step).
    void Constrain(AgentSlot& slot) {
        if (!_geometry.IsWalkable(slot.position, slot.radius, NavDiscs::All)) MoveOntoWalkable(slot);
    }
    void MoveOntoWalkable(AgentSlot& slot);
    // Puts the object at the agent's position, at the given height.
    void WriteTransform(AgentSlot& slot, float height);
    // The same, for a live agent during the integration (its object's parent as read when prepared).
    static void WriteTransform(AgentSlot& slot, const LiveMove& move);

    // Movement, one stage each (NavigationSystem_Movement.cpp).
    void RefreshObstacles();
    void RebuildDiscs();
    void SyncAgent(AgentSlot& slot);
    void PrepareAgents();
    void InteractWithNeighbours();
    // Moves each live agent and publishes its new state, one agent after the other: an agent's
    // publishing touches only its own slot and object, which no later agent's move reads.
    void Integrate(float deltaSeconds);
    // Whether no two registered agents share an object.
    [[nodiscard]] bool ObjectsAreDistinct() const { return _sharedObjectPairs == 0; }
    // How many registered agents stand on the object.
    [[nodiscard]] std::size_t AgentsOn(const GameObject* object) const;
    void Publish(AgentSlot& slot, const LiveMove& move, Vector2 desired, float deltaSeconds);
    void AdvanceCorners(AgentSlot& slot);
    // The velocity along the path toward its next corner (zero when stopped, arrived or without one).
    [[nodiscard]] Vector2 PathVelocity(AgentSlot& slot);
    static void Turn(AgentSlot& slot, const LiveMove& move, float maxTurnDegrees);
    [[nodiscard]] float NeighbourCellSize() const;

    NavigationSettings _settings;
    NavGeometry _geometry;
    NavPathPlanner _planner;
    NeighbourGrid _grid;
    std::uint64_t _geometryVersion = 1;   // area or carving changed: paths are planned again
    std::uint64_t _placementVersion = 1;  // area changed: agents are placed again

    std::vector<AgentSlot> _agents;
    std::vector<std::int32_t> _freeAgents;
    std::vector<std::int32_t> _order;  // registered agents in registration order
    std::vector<ObstacleSlot> _obstacles;
    std::vector<std::int32_t> _freeObstacles;
    std::vector<std::int32_t> _obstacleOrder;

    // What the neighbour pass reads, packed so that it stays in cache.
    struct LiveAgent {
        Vector2 position;
        Vector2 velocity;
        float radius;
        int priority;
    };

    // Per-step buffers, indexed like _live (the sorted ones like the grid's entries).
    std::vector<std::int32_t> _live;  // agents on the walkable area this step
    std::vector<LiveAgent> _liveAgents;
    std::vector<LiveMove> _liveMoves;
    std::vector<Vector2> _push;
    // The same in the neighbour grid's order, one array for each, with the agent's index in _live.
    std::vector<float> _sortedX;
    std::vector<float> _sortedZ;
    std::vector<float> _sortedRadius;
    std::vector<std::int32_t> _sortedPriority;
    std::vector<std::int32_t> _sortedIndex;
    std::vector<Vector2> _sortedVelocity;
    // Each agent's look round (indexed like _live): where it stands, how it heads (a moving agent's
    // heading bent by the look round, which the integration takes as its desired velocity), how far it
    // looks and whether it moves, and the cells it reads.
    std::vector<float> _lookX;
    std::vector<float> _lookZ;
    std::vector<float> _lookDesiredX;
    std::vector<float> _lookDesiredZ;
    std::vector<float> _lookRadius;
    std::vector<float> _lookReach;
    std::vector<std::int32_t> _lookMoving;
    std::vector<NeighbourGrid::Span> _lookSpans;
    // For each cell, the first sorted position holding an agent after the one looking round: a cell
    // keeps its agents in _live order, so the agents before it are always the cell's first ones.
    std::vector<std::uint32_t> _cellCursor;
    float _maxLiveRadius = 0.0f;
    bool _liveObjectsAreRoots = true;   // every live agent's object has no parent (this step)
    std::size_t _sharedObjectPairs = 0;  // pairs of registered agents on one object
    NeighbourLanes _neighbourLanes = WidestNeighbourLanes();
};

}  // namespace engine
