// One physics step of the default navigation system, stage by stage.

#include "engine/core/navigation/NavigationSystem.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavObstacle.h"

namespace engine {

namespace {

// Transform moves smaller than this are the round trip through parent transforms, not a move.
constexpr float ExternalMoveTolerance = 1e-3f;
constexpr float CornerReachDistance = 0.15f;
constexpr float MinSpeed = 1e-4f;

Vector3 OnPlane(Vector2 p) { return {p.x, 0.0f, p.y}; }

// A root object's world placement is its local one, as Transform works it out; these read it without
// a call (the agents' objects are roots in a battle) and ask the transform for any other.
Transform& TransformOf(const Component& component) { return component.GetGameObject().GetTransform(); }
bool IsRoot(const Transform& transform) { return transform.GetGameObject().Parent() == nullptr; }
Vector3 WorldPosition(const Transform& transform) {
    return IsRoot(transform) ? transform.localPosition : transform.Position();
}
Vector3 WorldScale(const Transform& transform) {
    return IsRoot(transform) ? transform.localScale : transform.LossyScale();
}

// z cross of a and b: positive when b lies to the left of a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float lengthSq = v.SqrMagnitude();
    if (lengthSq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lengthSq));
}

// In the dev build: what the integration reads of an agent's settings is what the agent holds.
template <typename Move>
[[gnu::always_inline]] inline void AssertSameAsAgent([[maybe_unused]] const Move& move,
                                                     [[maybe_unused]] const NavAgent& agent) {
    assert(move.object == &agent.GetGameObject());
    assert(std::bit_cast<std::uint32_t>(move.acceleration) == std::bit_cast<std::uint32_t>(agent.acceleration));
    assert(std::bit_cast<std::uint32_t>(move.stoppingDistance) ==
           std::bit_cast<std::uint32_t>(agent.stoppingDistance));
    assert(std::bit_cast<std::uint32_t>(move.angularSpeed) == std::bit_cast<std::uint32_t>(agent.angularSpeed));
    assert(move.isStopped == agent.isStopped && move.updatePosition == agent.updatePosition &&
           move.updateRotation == agent.updateRotation);
}

// One agent's look ahead in the neighbour pass: where it heads, how far a neighbour can matter, and the
// steering its neighbours and the obstacles add up to.
struct LookAhead {
    Vector2 desired;
    float speed;
    float horizon;
    bool moving;
    Vector2 forward;
    float reach;
    Vector2 steer{};

    LookAhead(Vector2 desiredVelocity, float radius, float maxRadius, float cellSize, float horizonSeconds,
              bool steers)
        : desired(desiredVelocity),
          speed(desiredVelocity.Magnitude()),
          horizon(horizonSeconds),
          moving(steers && speed >= MinSpeed),
          forward(moving ? desiredVelocity / speed : Vector2{}),
          // Beyond this no neighbour matters: not for a push, nor (moving) for the look ahead.
          reach(moving ? std::min(cellSize, speed * horizonSeconds + radius + maxRadius) : radius + maxRadius) {}

    void Avoid(Vector2 offset, float reachSum, Vector2 velocity, float lookAheadLimit) {
        const float ahead = Vector2::Dot(offset, forward);
        const float lateral = Cross(forward, offset);
        const float lookAhead = std::min(lookAheadLimit, speed * horizon + reachSum);
        if (ahead <= 0.0f || ahead >= lookAhead || std::fabs(lateral) >= reachSum) return;
        if (Vector2::Dot(desired - velocity, forward) <= 0.0f) return;  // not closing in
        const float weight = (1.0f - ahead / lookAhead) * (1.0f - std::fabs(lateral) / reachSum);
        // Away from the side it is on: to the right of forward when on the left or dead ahead.
        steer += Vector2{forward.y, -forward.x} * (lateral >= 0.0f ? weight : -weight);
    }
};

// Obstacles that cut no hole stand in the way like agents that never move; then the desired velocity
// bends by what the neighbours and obstacles added up to, keeping its speed.
void SteerAroundObstacles(const std::vector<NavDisc>& discs, float steering, Vector2 position, float radius, LookAhead& look,
                          Vector2& desired) {
    for (const NavDisc& disc : discs) {
        const float reachSum = radius + disc.radius;
        if (!disc.carving && reachSum > 0.0f) {
            look.Avoid(disc.center - position, reachSum, Vector2{}, std::numeric_limits<float>::infinity());
        }
    }
    if (look.steer.SqrMagnitude() == 0.0f) return;
    const Vector2 bent = look.forward + look.steer * steering;
    if (bent.SqrMagnitude() > 1e-8f) desired = bent.Normalized() * look.speed;
}

// The neighbour pass's view of the agents in the grid's order, and the pushes (indexed like _live).
struct SortedAgents {
    const float* x;
    const float* z;
    const float* radius;
    const std::int32_t* priority;
    const std::int32_t* index;
    const Vector2* velocity;
    Vector2* push;
};

// What every look round reads and writes (see NavigationSystem::InteractWithNeighbours).
struct LookRoundInput {
    SortedAgents agents;
    std::size_t count;                    // live agents
    const NeighbourGrid* grid;
    const NeighbourGrid::Span* spans;     // indexed like the live agents, as are the next four
    const float* reach;
    const std::int32_t* moving;
    float* desiredX;                      // a moving agent's bent around its neighbours and obstacles
    float* desiredZ;
    std::uint32_t* cursor;                // each cell's first agent after the one looking round
    bool radiiOrdered;                    // no live radius is NaN
    float maxLiveRadius;
    float cellSize;
    float horizon;
    bool steers;
    const std::vector<NavDisc>* discs;
    float steering;
};

// The look round once for each lane width (see NeighbourPassLanes.inc): four lanes on any processor of
// the kind (SSE2 is its baseline), eight where it has AVX2. No "fma" in the target: a product and a sum
// stay two roundings, as in the four lanes.
namespace lanes4 {
constexpr std::uint32_t Lanes = 4;
using Floats = float __attribute__((vector_size(Lanes * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(Lanes * sizeof(std::int32_t))));
[[gnu::always_inline]] inline std::uint32_t LaneBits(Ints lanes) {
#if defined(__SSE__)
    return static_cast<std::uint32_t>(__builtin_ia32_movmskps(reinterpret_cast<Floats>(lanes)));
#else
    return static_cast<std::uint32_t>((lanes[0] & 1) | (lanes[1] & 2) | (lanes[2] & 4) | (lanes[3] & 8));
#endif
}
[[gnu::always_inline]] inline Floats Sqrt(Floats v) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return Floats{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}
[[gnu::always_inline]] inline Floats Blend(Ints mask, Floats a, Floats b) {
    return reinterpret_cast<Floats>((mask & reinterpret_cast<Ints>(a)) | (~mask & reinterpret_cast<Ints>(b)));
}
#define LANES_TARGET
#include "engine/core/navigation/NeighbourPassLanes.inc"
#undef LANES_TARGET
}  // namespace lanes4

#if defined(__x86_64__)
#define THORNVALE_NAV_EIGHT_LANES 1
namespace lanes8 {
#define LANES_TARGET __attribute__((target("avx2")))
constexpr std::uint32_t Lanes = 8;
using Floats = float __attribute__((vector_size(Lanes * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(Lanes * sizeof(std::int32_t))));
[[gnu::always_inline]] LANES_TARGET inline std::uint32_t LaneBits(Ints lanes) {
    return static_cast<std::uint32_t>(__builtin_ia32_movmskps256(reinterpret_cast<Floats>(lanes)));
}
[[gnu::always_inline]] LANES_TARGET inline Floats Sqrt(Floats v) { return __builtin_ia32_sqrtps256(v); }
// One instruction that takes each lane by the mask's sign bit: for a comparison's mask (all ones or all
// zeros) the same lanes as the and, and-not and or of the four lanes.
[[gnu::always_inline]] LANES_TARGET inline Floats Blend(Ints mask, Floats a, Floats b) {
    return __builtin_ia32_blendvps256(b, a, reinterpret_cast<Floats>(mask));
}
#include "engine/core/navigation/NeighbourPassLanes.inc"
#undef LANES_TARGET
}  // namespace lanes8
#endif

constexpr std::uint32_t MaxLanes = 8;  // the widest group of lanes read, for the room past the ends

bool HasEightLanes() {
#if defined(THORNVALE_NAV_EIGHT_LANES)
    return NeighbourGrid::HasEightLanes();
#else
    return false;
#endif
}

}  // namespace

// These here, beside the step that calls them for every agent, so that they can be inlined there.
float NavigationSystem::ScaledRadius(float radius, const Transform& transform) {
    const Vector3 scale = WorldScale(transform);
    return std::max(0.0f, radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

void NavigationSystem::MoveOntoWalkable(AgentSlot& slot) {
    Vector2 nearest;
    if (_geometry.NearestWalkable(slot.position, slot.radius, NavDiscs::All, nearest)) slot.position = nearest;
}

void NavigationSystem::WriteTransform(AgentSlot& slot, float height) {
    slot.written = {slot.position.x, height, slot.position.y};
    Transform& transform = slot.object->GetTransform();
    // A root already there is left alone: the write would store the same bits again.
    if (IsRoot(transform) && std::memcmp(&transform.localPosition, &slot.written, sizeof slot.written) == 0) return;
    transform.SetPosition(slot.written);
}

[[gnu::always_inline]] inline void NavigationSystem::WriteTransform(AgentSlot& slot, const LiveMove& move) {
    slot.written = {slot.position.x, slot.written.y, slot.position.y};
    Transform& transform = move.object->GetTransform();
    assert(move.root == IsRoot(transform));
    if (move.root && std::memcmp(&transform.localPosition, &slot.written, sizeof slot.written) == 0) return;
    transform.SetPosition(slot.written);
}

void NavigationSystem::Step(float deltaSeconds) {
    if (!(deltaSeconds > 0.0f)) return;
    RefreshObstacles();
    PrepareAgents();
    InteractWithNeighbours();
    Integrate(deltaSeconds);  // and each agent's state published as soon as it has moved
}

// Obstacles follow their objects; a carving one re-cuts its hole (and paths are planned again) when
// it starts or stops carving, grows or shrinks, or has moved past its threshold.
void NavigationSystem::RefreshObstacles() {
    bool carvingChanged = false;
    for (std::int32_t index : _obstacleOrder) {
        ObstacleSlot& slot = _obstacles[static_cast<std::size_t>(index)];
        const NavObstacle& obstacle = *slot.obstacle;
        const Transform& transform = TransformOf(obstacle);
        const Vector3 at = WorldPosition(transform);
        slot.center = {at.x, at.z};
        slot.radius = ScaledRadius(obstacle.radius, transform);
        const float threshold = std::max(0.0f, obstacle.carvingMoveThreshold);
        const bool moved = Vector2::Distance(slot.center, slot.carvedCenter) > threshold;
        if (obstacle.carving != slot.carved || (obstacle.carving && (moved || slot.radius != slot.carvedRadius))) {
            carvingChanged = true;
            slot.carved = obstacle.carving;
            slot.carvedCenter = slot.center;
            slot.carvedRadius = slot.radius;
        }
    }
    if (carvingChanged) ++_geometryVersion;
    RebuildDiscs();
}

void NavigationSystem::RebuildDiscs() {
    _geometry.ClearDiscs();
    for (std::int32_t index : _obstacleOrder) {
        const ObstacleSlot& slot = _obstacles[static_cast<std::size_t>(index)];
        if (slot.carved) {
            _geometry.AddDisc({slot.carvedCenter, slot.carvedRadius, true});
        } else {
            _geometry.AddDisc({slot.center, slot.radius, false});
        }
    }
}

// Agents pick up what happened to them since the last step: a new area, a new radius, their object
// moved by someone else, or position updates switched back on (the object's place wins).
[[gnu::always_inline]] inline void NavigationSystem::SyncAgent(AgentSlot& slot) {
    NavAgent& agent = *slot.agent;
    const Transform& transform = slot.object->GetTransform();
    slot.radius = ScaledRadius(agent.radius, transform);
    if (slot.placementVersion != _placementVersion) {
        const bool wasOn = slot.state.onNavMesh;
        const Vector3 from = wasOn ? OnPlane(slot.position) : WorldPosition(transform);
        if (!Place(slot, from, !wasOn && agent.updatePosition)) {
            slot.state.onNavMesh = false;
            slot.velocity = {};
            ClearPath(slot);
        }
    }
    if (!slot.state.onNavMesh) return;
    if (agent.updatePosition) {
        const Vector3 at = WorldPosition(transform);
        slot.written.y = at.y;  // the agent moves its object in x and z only
        const bool moved = std::fabs(at.x - slot.written.x) > ExternalMoveTolerance ||
                           std::fabs(at.z - slot.written.z) > ExternalMoveTolerance;
        if (moved || !slot.followsTransform) {
            slot.position = {at.x, at.z};
            Constrain(slot);
        }
    }
    slot.followsTransform = agent.updatePosition;
}

// Each registered agent in turn is synchronised with its object, gets the path it asked for, and, on
// the walkable area, joins the live agents with the velocity its path asks for. All of it reads and
// writes the agent's own slot and object only, so one agent after the other gives what one stage
// after the other gives.
void NavigationSystem::PrepareAgents() {
    // Sized for every agent first and cut to the live ones after: plain stores, no growth checks.
    const std::size_t registered = _order.size();
    _live.resize(registered);
    _liveAgents.resize(registered);
    // The look round's arrays keep room for a last group of four lanes past the live agents.
    _lookX.resize(registered + lanes4::Lanes);
    _lookZ.resize(registered + lanes4::Lanes);
    _lookRadius.resize(registered + lanes4::Lanes);
    _lookDesiredX.resize(registered + lanes4::Lanes);
    _lookDesiredZ.resize(registered + lanes4::Lanes);
    _liveMoves.resize(registered);
    std::size_t count = 0;
    float maxRadius = 0.0f;
    bool roots = true;
    for (std::int32_t index : _order) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        SyncAgent(slot);
        if (!slot.state.onNavMesh) continue;
        const bool stale = slot.state.hasPath && slot.pathVersion != _geometryVersion;
        if (slot.state.pathPending || stale) PlanPath(slot);
        const NavAgent& agent = *slot.agent;
        _live[count] = index;
        _liveAgents[count] = {slot.position, slot.velocity, slot.radius, agent.avoidancePriority};
        const bool root = IsRoot(slot.object->GetTransform());
        roots = roots && root;
        _liveMoves[count] = {slot.object,       agent.acceleration, agent.stoppingDistance, agent.angularSpeed,
                             root,              agent.isStopped,    agent.updatePosition,   agent.updateRotation};
        _lookX[count] = slot.position.x;
        _lookZ[count] = slot.position.y;
        _lookRadius[count] = slot.radius;
        maxRadius = std::max(maxRadius, slot.radius);
        // Without a path, or stopped, PathVelocity is zero: most agents stand, so no call for them.
        const Vector2 desired = slot.state.hasPath && !agent.isStopped ? PathVelocity(slot) : Vector2{};
        _lookDesiredX[count] = desired.x;
        _lookDesiredZ[count] = desired.y;
        ++count;
    }
    _live.resize(count);
    _liveAgents.resize(count);
    _liveMoves.resize(count);
    _maxLiveRadius = maxRadius;
    _liveObjectsAreRoots = roots;
    _push.assign(count, Vector2{});
}

float NavigationSystem::NeighbourCellSize() const {
    return std::max(_settings.avoidanceCellSize, 2.0f * _maxLiveRadius);
}

void NavigationSystem::AdvanceCorners(AgentSlot& slot) {
    while (slot.corner + 1 < slot.corners.size()) {
        const Vector2 corner = slot.corners[slot.corner];
        const Vector2 next = slot.corners[slot.corner + 1];
        const float distance = Vector2::Distance(slot.position, corner);
        // Pushed agents may never touch a corner; past it and near it is enough.
        const bool near = distance <= 2.0f * slot.radius + 0.5f;
        const bool passed = near && Vector2::Dot(slot.position - corner, next - corner) > 0.0f;
        if (distance > CornerReachDistance && !passed) break;
        ++slot.corner;
    }
}

Vector2 NavigationSystem::PathVelocity(AgentSlot& slot) {
    const NavAgent& agent = *slot.agent;
    if (!slot.state.hasPath || agent.isStopped) return {};
    AdvanceCorners(slot);
    const Vector2 toCorner = slot.corners[slot.corner] - slot.position;
    const float distance = toCorner.Magnitude();
    const float remaining = distance + slot.after[slot.corner];
    const float stop = std::max(0.0f, agent.stoppingDistance);
    if (remaining <= stop || distance < MinSpeed) return {};
    float speed = std::max(0.0f, agent.speed);
    if (agent.autoBraking) {
        speed = std::min(speed, std::sqrt(2.0f * std::max(agent.acceleration, MinSpeed) * (remaining - stop)));
    }
    return toCorner * (speed / distance);
}

// One pass over each agent's neighbours does two things. A moving agent bends its way round agents
// ahead of it that are at least as important and coming closer (the nearer and the more in line,
// the harder; one dead ahead is passed on the right, so two meeting head-on step to opposite sides).
// And overlapping agents are pushed apart, the push applied after moving: all of it goes to the less
// important one (the higher priority number), equal ones share it.
// The neighbours are read in the grid's order from arrays sorted that way (see VisitNeighbours).
void NavigationSystem::InteractWithNeighbours() {
    const std::size_t count = _live.size();
    // Room past the end for the last group of lanes, whose extra lanes are masked off.
    _sortedX.resize(count + MaxLanes);
    _sortedZ.resize(count + MaxLanes);
    _sortedRadius.resize(count + MaxLanes);
    _sortedPriority.resize(count + MaxLanes);
    _sortedIndex.resize(count + MaxLanes);
    _sortedVelocity.resize(count + MaxLanes);
    {
        // Each agent's values laid out in the grid's order as the grid places it.
        float* __restrict sortedX = _sortedX.data();
        float* __restrict sortedZ = _sortedZ.data();
        float* __restrict sortedRadius = _sortedRadius.data();
        std::int32_t* __restrict sortedPriority = _sortedPriority.data();
        std::int32_t* __restrict sortedIndex = _sortedIndex.data();
        Vector2* __restrict sortedVelocity = _sortedVelocity.data();
        const LiveAgent* liveAgents = _liveAgents.data();
        _grid.Build(_lookX.data(), _lookZ.data(), count, NeighbourCellSize(), _geometry.Bounds(),
                    [&](std::uint32_t e, std::size_t i) __attribute__((always_inline)) {
                        const LiveAgent& agent = liveAgents[i];
                        sortedX[e] = agent.position.x;
                        sortedZ[e] = agent.position.y;
                        sortedRadius[e] = agent.radius;
                        sortedPriority[e] = agent.priority;
                        sortedIndex[e] = static_cast<std::int32_t>(i);
                        sortedVelocity[e] = agent.velocity;
                    });
    }
    const SortedAgents agents{_sortedX.data(),        _sortedZ.data(),     _sortedRadius.data(),
                              _sortedPriority.data(), _sortedIndex.data(), _sortedVelocity.data(),
                              _push.data()};

    const float cellSize = _grid.CellSize();  // the look ahead stays within one ring of cells
    const float horizon = _settings.avoidanceHorizonSeconds;
    const bool steers = _settings.avoidanceSteering > 0.0f;

    // Whether each agent moves and how far it looks (as its LookAhead finds), and the cells it reads,
    // four agents at a time.
    const std::size_t live = _live.size();
    // Where each agent stands, its radius and its heading are in place already (CollectLive,
    // SteerAlongPaths).
    _lookReach.resize(live + lanes4::Lanes);
    _lookMoving.resize(live + lanes4::Lanes);
    _lookSpans.resize(live);
    using lanes4::Floats;
    using lanes4::Ints;
    const Floats maxRadius = Floats{} + _maxLiveRadius;
    Ints nanRadii{};
    for (std::size_t i = 0; i < live; i += lanes4::Lanes) {
        Floats desiredX;
        Floats desiredZ;
        Floats radius;
        std::memcpy(&desiredX, _lookDesiredX.data() + i, sizeof desiredX);
        std::memcpy(&desiredZ, _lookDesiredZ.data() + i, sizeof desiredZ);
        std::memcpy(&radius, _lookRadius.data() + i, sizeof radius);
        const Floats speed = lanes4::Sqrt(desiredX * desiredX + desiredZ * desiredZ);
        const Ints moving = steers ? (speed >= MinSpeed) : Ints{};
        const Floats reach =
            lanes4::Select(moving, lanes4::Min(Floats{} + cellSize, speed * horizon + radius + maxRadius), radius + maxRadius);
        std::memcpy(_lookReach.data() + i, &reach, sizeof reach);
        std::memcpy(_lookMoving.data() + i, &moving, sizeof moving);
        nanRadii |= radius != radius;  // the lanes past the live agents too: a NaN there only costs time
    }
    const bool radiiOrdered = lanes4::LaneBits(nanRadii) == 0;
    _grid.SpansWithin(_lookX.data(), _lookZ.data(), _lookReach.data(), live, _lookSpans.data(),
                      _neighbourLanes == NeighbourLanes::Eight);

    // A standing agent pushes only the agents after itself, which are the last ones of each cell (see
    // _cellCursor): each row of its cells is read from the first cell's agents after it, and without
    // the last cell when none of that cell's agents is after it. The rest are still tested one by one.
    const std::size_t cellsEnd = _grid.CellsEnd();
    _cellCursor.resize(cellsEnd + 1);
    if (live > 0) std::copy_n(_grid.CellStarts(), cellsEnd + 1, _cellCursor.data());
    const LookRoundInput input{agents,
                               live,
                               &_grid,
                               _lookSpans.data(),
                               _lookReach.data(),
                               _lookMoving.data(),
                               _lookDesiredX.data(),
                               _lookDesiredZ.data(),
                               _cellCursor.data(),
                               radiiOrdered,
                               _maxLiveRadius,
                               cellSize,
                               horizon,
                               steers,
                               &_geometry.Discs(),
                               _settings.avoidanceSteering};
#if defined(THORNVALE_NAV_EIGHT_LANES)
    if (_neighbourLanes == NeighbourLanes::Eight) {
        lanes8::LookRound(input);
        return;
    }
#endif
    lanes4::LookRound(input);
}

bool NavigationSystem::Supports(NeighbourLanes lanes) { return lanes == NeighbourLanes::Four || HasEightLanes(); }

NavigationSystem::NeighbourLanes NavigationSystem::WidestNeighbourLanes() {
    return HasEightLanes() ? NeighbourLanes::Eight : NeighbourLanes::Four;
}

bool NavigationSystem::SetNeighbourLanes(NeighbourLanes lanes) {
    if (!Supports(lanes)) return false;
    _neighbourLanes = lanes;
    return true;
}

[[gnu::always_inline]] inline void NavigationSystem::Publish(AgentSlot& slot, const LiveMove& move, Vector2 desired,
                                                              float deltaSeconds) {
    {
        NavAgentState& state = slot.state;
        state.position = OnPlane(slot.position);
        state.velocity = OnPlane(slot.velocity);
        state.desiredVelocity = OnPlane(desired);
        if (state.hasPath) {
            const Vector2 corner = slot.corners[slot.corner];
            state.remainingDistance = Vector2::Distance(slot.position, corner) + slot.after[slot.corner];
            state.steeringTarget = OnPlane(corner);
        } else {
            state.remainingDistance = 0.0f;
            state.steeringTarget = state.position;
        }
        if (state.pathPending) state.remainingDistance = std::numeric_limits<float>::infinity();
        if (move.updatePosition) WriteTransform(slot, move);
        if (move.updateRotation && slot.velocity.SqrMagnitude() > 1e-6f && move.angularSpeed > 0.0f) {
            Turn(slot, move, move.angularSpeed * deltaSeconds);
        }
    }
}

void NavigationSystem::Integrate(float deltaSeconds) {
    // Read once: the stores into the slots below may not be assumed to leave them alone.
    const float maxPush = std::max(0.0f, _settings.maxPushSpeed) * deltaSeconds;
    const std::int32_t* live = _live.data();
    const Vector2* push = _push.data();
    AgentSlot* slots = _agents.data();
    const float* desiredX = _lookDesiredX.data();
    const float* desiredZ = _lookDesiredZ.data();
    const LiveMove* moves = _liveMoves.data();
    const std::size_t count = _live.size();
    // An agent's move reads and writes its own slot and object only, and its object's placement in the
    // world, which depends on the objects above it. With every object a root and no object shared, no
    // agent's move reads or writes what another's does, so any order gives the same: the last agent
    // first then, whose slot and object the preparing touched last and are the likeliest still in the
    // cache. Otherwise the order of registration.
    const auto integrate = [&](std::size_t i) __attribute__((always_inline)) {
        AgentSlot& slot = slots[static_cast<std::size_t>(live[i])];
        const LiveMove& move = moves[i];
        AssertSameAsAgent(move, *slot.agent);
        const Vector2 desired{desiredX[i], desiredZ[i]};  // as the neighbour pass left it
        const float maxChange = std::max(0.0f, move.acceleration) * deltaSeconds;
        slot.velocity += ClampMagnitude(desired - slot.velocity, maxChange);
        Vector2 step = slot.velocity * deltaSeconds;
        // On the last leg, land on the stopping point instead of passing it.
        if (slot.state.hasPath && !move.isStopped && slot.corner + 1 == slot.corners.size()) {
            const Vector2 end = slot.corners.back();
            const float distance = Vector2::Distance(slot.position, end);
            const float stop = std::max(0.0f, move.stoppingDistance);
            const float stepLength = step.Magnitude();
            if (stepLength > 0.0f && stepLength >= distance - stop) {
                step = distance > stop ? (end - slot.position) * ((distance - stop) / distance) : Vector2{};
                slot.velocity = {};
            }
        }
        slot.position += step + ClampMagnitude(push[i], maxPush);
        Constrain(slot);
        Publish(slot, move, desired, deltaSeconds);
    };
    if (_liveObjectsAreRoots && ObjectsAreDistinct()) {
        for (std::size_t i = count; i-- > 0;) integrate(i);
    } else {
        for (std::size_t i = 0; i < count; ++i) integrate(i);
    }
}

// Turns the object about the vertical toward its velocity, by at most maxTurn degrees. Works on the
// facing as a unit vector (x, z), so a unit walking straight costs a dot product.
void NavigationSystem::Turn(AgentSlot& slot, const LiveMove& move, float maxTurnDegrees) {
    Transform& transform = move.object->GetTransform();
    const auto worldRotation = [&] { return move.root ? transform.localRotation : transform.Rotation(); };
    const Quaternion rotation = worldRotation();
    if (!(rotation == slot.writtenRotation)) {  // turned by someone else since
        const Vector3 facing = rotation * Vector3::Forward();
        const Vector2 flat = Vector2{facing.x, facing.z}.Normalized();
        slot.facing = flat.SqrMagnitude() > 0.0f ? flat : Vector2{0.0f, 1.0f};
    }
    const Vector2 wanted = slot.velocity.Normalized();
    const float cosine = Vector2::Dot(slot.facing, wanted);
    if (cosine >= 1.0f - 1e-7f) return;
    if (maxTurnDegrees != slot.turnStepDegrees) {
        slot.turnStepDegrees = maxTurnDegrees;
        slot.turnStepCos = std::cos(maxTurnDegrees * mathf::Deg2Rad);
        slot.turnStepSin = std::sin(maxTurnDegrees * mathf::Deg2Rad);
    }
    if (cosine >= slot.turnStepCos || maxTurnDegrees >= 180.0f) {
        slot.facing = wanted;
    } else {
        // Heading measured clockwise from +z (seen from above), as yaw is.
        const float sine = Cross(wanted, slot.facing) >= 0.0f ? slot.turnStepSin : -slot.turnStepSin;
        const Vector2 f = slot.facing;
        slot.facing = Vector2{f.x * slot.turnStepCos + f.y * sine, f.y * slot.turnStepCos - f.x * sine}.Normalized();
    }
    // Yaw h has facing (sin h, cos h) and rotation (0, sin h/2, 0, cos h/2).
    const float halfCos = std::sqrt(std::max(0.0f, (1.0f + slot.facing.y) * 0.5f));
    const float halfSin = std::copysign(std::sqrt(std::max(0.0f, (1.0f - slot.facing.y) * 0.5f)), slot.facing.x);
    transform.SetRotation(Quaternion{0.0f, halfSin, 0.0f, halfCos});
    slot.writtenRotation = worldRotation();
}

}  // namespace engine
