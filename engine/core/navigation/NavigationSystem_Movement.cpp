// One physics step of the default navigation system, stage by stage.

#include "engine/core/navigation/NavigationSystem.h"

#include <algorithm>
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
Quaternion WorldRotation(const Transform& transform) {
    return IsRoot(transform) ? transform.localRotation : transform.Rotation();
}
Vector3 WorldScale(const Transform& transform) {
    return IsRoot(transform) ? transform.localScale : transform.LossyScale();
}

// z cross of a and b: positive when b lies to the left of a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// A few floats side by side, worked on lane by lane with the compiler's vector operations.
constexpr std::uint32_t Lanes = 4;
// The bits of the first n lanes, for n up to four: a look-up instead of a shift and a test.
constexpr std::uint8_t FirstLanes[Lanes + 1] = {0u, 1u, 3u, 7u, 15u};
using Floats = float __attribute__((vector_size(Lanes * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(Lanes * sizeof(std::int32_t))));

// One bit for each lane of a comparison's result (lane k on bit k).
std::uint32_t LaneBits(Ints lanes) {
#if defined(__SSE__)
    return static_cast<std::uint32_t>(__builtin_ia32_movmskps(reinterpret_cast<Floats>(lanes)));
#else
    return static_cast<std::uint32_t>((lanes[0] & 1) | (lanes[1] & 2) | (lanes[2] & 4) | (lanes[3] & 8));
#endif
}

Floats Sqrt(Floats v) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return Floats{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Lane by lane: a where the mask is set, b where not.
Floats Select(Ints mask, Floats a, Floats b) {
    return reinterpret_cast<Floats>((mask & reinterpret_cast<Ints>(a)) | (~mask & reinterpret_cast<Ints>(b)));
}

// std::min(a, b) and std::fabs lane by lane.
Floats Min(Floats a, Floats b) { return Select(b < a, b, a); }
Floats Abs(Floats v) { return reinterpret_cast<Floats>(reinterpret_cast<Ints>(v) & 0x7fffffff); }

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float lengthSq = v.SqrMagnitude();
    if (lengthSq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lengthSq));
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

// One agent looking round, its values in every lane.
struct Seeker {
    Floats x;
    Floats z;
    Floats reachSq;
    Floats radius;
    Ints priority;
    Ints index;
    // What the look ahead tests first, the same way (see LookAhead::Avoid); only set for a moving agent.
    Floats forwardX{};
    Floats forwardZ{};
    Floats ahead{};  // speed times the horizon
    Floats lookAheadLimit{};

    Seeker(Vector2 position, float reach, float selfRadius, int selfPriority, std::int32_t selfIndex)
        : x(Floats{} + position.x),
          z(Floats{} + position.y),
          reachSq(Floats{} + reach * reach),
          radius(Floats{} + selfRadius),
          priority(Ints{} + selfPriority),
          index(Ints{} + selfIndex) {}
    Seeker(Vector2 position, float selfRadius, int selfPriority, std::int32_t selfIndex, const LookAhead& look,
           float cellSize)
        : Seeker(position, look.reach, selfRadius, selfPriority, selfIndex) {
        forwardX = Floats{} + look.forward.x;
        forwardZ = Floats{} + look.forward.y;
        ahead = Floats{} + look.speed * look.horizon;
        lookAheadLimit = Floats{} + cellSize;
    }
};

// The neighbours in sorted positions [begin, end), four at a time. Every test that decides whether a
// neighbour counts, and the pushes themselves, are worked out lane by lane with the same float
// operations as one at a time (so the same values); only the sums are taken one by one, in the grid's
// order. A neighbour that fails a test on which the look ahead or the push would return is left out
// before either: it would add nothing. Out of reach, or itself, a neighbour counts for nothing; a
// standing agent only pushes; each pair is pushed apart once, by the first of the two.
// RadiiOrdered (standing agents only): no radius is NaN, so every neighbour's radius is at most the
// largest and a standing agent's reach (its radius plus the largest) is at least the sum of the two
// radii, rounding being monotone; the reach test then fails only where the overlap test fails too.
template <bool Moving, bool RadiiOrdered = false>
[[gnu::always_inline]] inline void VisitNeighbours(const SortedAgents& agents, std::uint32_t begin, std::uint32_t end, const Seeker& seeker,
                     Vector2& ownPush, LookAhead* look) {
    static_assert(!(Moving && RadiiOrdered), "a moving agent's look ahead needs the reach test");
    // Copies in registers: the pushes below write floats that the ones behind the references might be.
    const Floats px = seeker.x;
    const Floats pz = seeker.z;
    const Floats reachSq = seeker.reachSq;
    const Floats selfRadius = seeker.radius;
    const Ints selfPriority = seeker.priority;
    const Ints selfIndex = seeker.index;
    const Ints nextIndex = selfIndex + 1;  // an index below it is this agent's or one before
    const float* __restrict xs = agents.x;
    const float* __restrict zs = agents.z;
    const float* __restrict radii = agents.radius;
    const std::int32_t* __restrict priorities = agents.priority;
    const std::int32_t* __restrict indices = agents.index;
    Vector2* __restrict push = agents.push;
    Vector2 own = ownPush;
    // One group of four from sorted position e, of which the lanes in inRange are inside the range.
    const auto group = [&](std::uint32_t e, std::uint32_t inRange) __attribute__((always_inline)) {
        Floats x;
        Floats z;
        Floats radius;
        Ints index;
        std::memcpy(&x, xs + e, sizeof x);
        std::memcpy(&z, zs + e, sizeof z);
        std::memcpy(&radius, radii + e, sizeof radius);
        std::memcpy(&index, indices + e, sizeof index);
        const Floats dx = x - px;
        const Floats dz = z - pz;
        const Floats distanceSq = dx * dx + dz * dz;
        const Floats reachSum = selfRadius + radius;
        // Pushed: after this agent, in reach and overlapping (the bits of the lanes that fail none).
        Ints notPushed = (nextIndex > index) | (distanceSq >= reachSum * reachSum);
        if constexpr (!RadiiOrdered) notPushed |= distanceSq >= reachSq;
        std::uint32_t pushBits = ~LaneBits(notPushed) & inRange;
        // The reach test left out adds nothing: whatever it would leave out, the overlap test does.
        assert(!RadiiOrdered || (LaneBits(distanceSq >= reachSq) & ~LaneBits(distanceSq >= reachSum * reachSum) &
                                 inRange) == 0);
        std::uint32_t avoidBits = 0;
        Ints priority;
        if constexpr (Moving) {
            const std::uint32_t nearBits = ~LaneBits((distanceSq >= reachSq) | (index == selfIndex)) & inRange;
            if (nearBits == 0) return;
            std::memcpy(&priority, priorities + e, sizeof priority);
            const Floats ahead = dx * seeker.forwardX + dz * seeker.forwardZ;
            const Floats lateral = seeker.forwardX * dz - seeker.forwardZ * dx;
            const Floats lookAhead = Min(seeker.lookAheadLimit, seeker.ahead + reachSum);
            const Ints notAvoided = (priority > selfPriority) | (ahead <= 0.0f) | (ahead >= lookAhead) |
                                    (Abs(lateral) >= reachSum);
            avoidBits = nearBits & LaneBits(reachSum > 0.0f) & ~LaneBits(notAvoided);
            if ((pushBits | avoidBits) == 0) return;
        } else {
            if (pushBits == 0) return;
            std::memcpy(&priority, priorities + e, sizeof priority);
        }
        // Apart along the line between the two by their overlap, each one's share of it by priority.
        // Each lane's (x, z) pair side by side, so that a sum below reads both at once.
        struct XZ {
            float x;
            float z;
        };
        XZ ownXZ[Lanes];
        XZ otherXZ[Lanes];
        std::int32_t other[Lanes];
        if (pushBits != 0) {
            const Floats distance = Sqrt(distanceSq);
            const Ints apart = distance > 1e-6f;
            const Floats awayX = Select(apart, dx / distance, Floats{} + 1.0f);
            const Floats awayZ = Select(apart, dz / distance, Floats{});
            const Floats overlap = reachSum - distance;
            const Floats shareSelf = Select(selfPriority < priority, Floats{},
                                            Select(selfPriority > priority, Floats{} + 1.0f, Floats{} + 0.5f));
            const Floats ownPart = overlap * shareSelf;
            const Floats otherPart = overlap * (1.0f - shareSelf);
            const Floats ownXs = awayX * ownPart;
            const Floats ownZs = awayZ * ownPart;
            const Floats otherXs = awayX * otherPart;
            const Floats otherZs = awayZ * otherPart;
            const Floats ownLow = __builtin_shufflevector(ownXs, ownZs, 0, 4, 1, 5);
            const Floats ownHigh = __builtin_shufflevector(ownXs, ownZs, 2, 6, 3, 7);
            const Floats otherLow = __builtin_shufflevector(otherXs, otherZs, 0, 4, 1, 5);
            const Floats otherHigh = __builtin_shufflevector(otherXs, otherZs, 2, 6, 3, 7);
            static_assert(sizeof ownXZ == 2 * sizeof(Floats));
            std::memcpy(ownXZ, &ownLow, sizeof ownLow);
            std::memcpy(ownXZ + Lanes / 2, &ownHigh, sizeof ownHigh);
            std::memcpy(otherXZ, &otherLow, sizeof otherLow);
            std::memcpy(otherXZ + Lanes / 2, &otherHigh, sizeof otherHigh);
            std::memcpy(other, &index, sizeof other);
        }
        const auto pushPair = [&](std::size_t k) __attribute__((always_inline)) {
            Vector2& pushed = push[static_cast<std::size_t>(other[k])];
            own.x -= ownXZ[k].x;
            own.y -= ownXZ[k].z;
            pushed.x += otherXZ[k].x;
            pushed.y += otherXZ[k].z;
        };
        if constexpr (Moving) {
            float offsetX[Lanes];
            float offsetZ[Lanes];
            float sums[Lanes];
            std::memcpy(offsetX, &dx, sizeof offsetX);
            std::memcpy(offsetZ, &dz, sizeof offsetZ);
            std::memcpy(sums, &reachSum, sizeof sums);
            for (std::uint32_t bits = pushBits | avoidBits; bits != 0; bits &= bits - 1) {
                const auto k = static_cast<std::size_t>(std::countr_zero(bits));
                if ((avoidBits >> k) & 1u) {
                    look->Avoid(Vector2{offsetX[k], offsetZ[k]}, sums[k], agents.velocity[e + k],
                               seeker.lookAheadLimit[0]);
                }
                if ((pushBits >> k) & 1u) pushPair(k);
            }
        } else {
            for (std::uint32_t bits = pushBits; bits != 0; bits &= bits - 1) {
                pushPair(static_cast<std::size_t>(std::countr_zero(bits)));
            }
        }
    };
    // Whole groups first, then the last part-full one, its lanes past the end masked off.
    std::uint32_t e = begin;
    for (; e + Lanes <= end; e += Lanes) group(e, FirstLanes[Lanes]);
    if (e < end) group(e, FirstLanes[end - e]);
    ownPush = own;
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
    Transform& transform = TransformOf(*slot.agent);
    // A root already there is left alone: the write would store the same bits again.
    if (IsRoot(transform) && std::memcmp(&transform.localPosition, &slot.written, sizeof slot.written) == 0) return;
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
    const Transform& transform = TransformOf(agent);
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
    _lookX.resize(registered + Lanes);
    _lookZ.resize(registered + Lanes);
    _lookRadius.resize(registered + Lanes);
    _lookDesiredX.resize(registered + Lanes);
    _lookDesiredZ.resize(registered + Lanes);
    std::size_t count = 0;
    float maxRadius = 0.0f;
    for (std::int32_t index : _order) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        SyncAgent(slot);
        if (!slot.state.onNavMesh) continue;
        const bool stale = slot.state.hasPath && slot.pathVersion != _geometryVersion;
        if (slot.state.pathPending || stale) PlanPath(slot);
        _live[count] = index;
        _liveAgents[count] = {slot.position, slot.velocity, slot.radius, slot.agent->avoidancePriority};
        _lookX[count] = slot.position.x;
        _lookZ[count] = slot.position.y;
        _lookRadius[count] = slot.radius;
        maxRadius = std::max(maxRadius, slot.radius);
        // Without a path, or stopped, PathVelocity is zero: most agents stand, so no call for them.
        slot.desired = slot.state.hasPath && !slot.agent->isStopped ? PathVelocity(slot) : Vector2{};
        _lookDesiredX[count] = slot.desired.x;
        _lookDesiredZ[count] = slot.desired.y;
        ++count;
    }
    _live.resize(count);
    _liveAgents.resize(count);
    _maxLiveRadius = maxRadius;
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
    _sortedX.resize(count + Lanes);
    _sortedZ.resize(count + Lanes);
    _sortedRadius.resize(count + Lanes);
    _sortedPriority.resize(count + Lanes);
    _sortedIndex.resize(count + Lanes);
    _sortedVelocity.resize(count + Lanes);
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
    _lookReach.resize(live + Lanes);
    _lookMoving.resize(live + Lanes);
    _lookSpans.resize(live);
    const Floats maxRadius = Floats{} + _maxLiveRadius;
    Ints nanRadii{};
    for (std::size_t i = 0; i < live; i += Lanes) {
        Floats desiredX;
        Floats desiredZ;
        Floats radius;
        std::memcpy(&desiredX, _lookDesiredX.data() + i, sizeof desiredX);
        std::memcpy(&desiredZ, _lookDesiredZ.data() + i, sizeof desiredZ);
        std::memcpy(&radius, _lookRadius.data() + i, sizeof radius);
        const Floats speed = Sqrt(desiredX * desiredX + desiredZ * desiredZ);
        const Ints moving = steers ? (speed >= MinSpeed) : Ints{};
        const Floats reach =
            Select(moving, Min(Floats{} + cellSize, speed * horizon + radius + maxRadius), radius + maxRadius);
        std::memcpy(_lookReach.data() + i, &reach, sizeof reach);
        std::memcpy(_lookMoving.data() + i, &moving, sizeof moving);
        nanRadii |= radius != radius;  // the lanes past the live agents too: a NaN there only costs time
    }
    const bool radiiOrdered = LaneBits(nanRadii) == 0;
    _grid.SpansWithin(_lookX.data(), _lookZ.data(), _lookReach.data(), live, _lookSpans.data());

    // A standing agent pushes only the agents after itself, which are the last ones of each cell (see
    // _cellCursor): each row of its cells is read from the first cell's agents after it, and without
    // the last cell when none of that cell's agents is after it. The rest are still tested one by one.
    const std::size_t cellsEnd = _grid.CellsEnd();
    const std::uint32_t* starts = _grid.CellStarts();
    const std::uint32_t* cellOf = _grid.CellOf().data();
    const auto columns = static_cast<std::size_t>(_grid.Columns());
    _cellCursor.resize(cellsEnd + 1);
    std::uint32_t* cursor = _cellCursor.data();
    if (live > 0) std::copy_n(starts, cellsEnd + 1, cursor);

    for (std::size_t i = 0; i < live; ++i) {
        const LiveAgent self = _liveAgents[i];
        const NeighbourGrid::Span span = _lookSpans[i];
        Vector2 own = agents.push[i];  // only this agent's own pairs change it while it looks around
        std::uint32_t& mine = cursor[cellOf[i]];
        assert(_sortedIndex[mine] == static_cast<std::int32_t>(i));
        ++mine;  // past this agent: its cell's agents after it are next
        if (_lookMoving[i] == 0) {
            const Seeker seeker(self.position, _lookReach[i], self.radius, self.priority, static_cast<std::int32_t>(i));
            const auto rows = [&](auto&& visit) __attribute__((always_inline)) {
                for (int z = span.z0; z <= span.z1; ++z) {
                    const std::size_t row = static_cast<std::size_t>(z) * columns;
                    const std::size_t from = row + static_cast<std::size_t>(span.x0);
                    if (from >= cellsEnd) break;  // no agent lies further on
                    const std::size_t last = std::min(row + static_cast<std::size_t>(span.x1), cellsEnd - 1);
                    const std::uint32_t begin = cursor[from];
                    const std::uint32_t end = cursor[last] < starts[last + 1] ? starts[last + 1] : starts[last];
                    if (begin < end) visit(begin, end);
                }
            };
            if (radiiOrdered) {
                rows([&](std::uint32_t begin, std::uint32_t end) __attribute__((always_inline)) {
                    VisitNeighbours<false, true>(agents, begin, end, seeker, own, nullptr);
                });
            } else {
                rows([&](std::uint32_t begin, std::uint32_t end) __attribute__((always_inline)) {
                    VisitNeighbours<false>(agents, begin, end, seeker, own, nullptr);
                });
            }
            agents.push[i] = own;
            continue;
        }
        AgentSlot& slot = _agents[static_cast<std::size_t>(_live[i])];
        LookAhead look(slot.desired, self.radius, _maxLiveRadius, cellSize, horizon, steers);
        const Seeker seeker(self.position, self.radius, self.priority, static_cast<std::int32_t>(i), look, cellSize);
        for (int z = span.z0; z <= span.z1; ++z) {
            std::uint32_t begin = 0;
            std::uint32_t end = 0;
            if (!_grid.RowOfSpan(span, z, begin, end)) break;  // no agent lies further on
            if (begin < end) VisitNeighbours<true>(agents, begin, end, seeker, own, &look);
        }
        agents.push[i] = own;
        SteerAroundObstacles(_geometry.Discs(), _settings.avoidanceSteering, self.position, self.radius, look,
                             slot.desired);
    }
}

[[gnu::always_inline]] inline void NavigationSystem::Publish(AgentSlot& slot, float deltaSeconds) {
    {
        NavAgent& agent = *slot.agent;
        NavAgentState& state = slot.state;
        state.position = OnPlane(slot.position);
        state.velocity = OnPlane(slot.velocity);
        state.desiredVelocity = OnPlane(slot.desired);
        if (state.hasPath) {
            const Vector2 corner = slot.corners[slot.corner];
            state.remainingDistance = Vector2::Distance(slot.position, corner) + slot.after[slot.corner];
            state.steeringTarget = OnPlane(corner);
        } else {
            state.remainingDistance = 0.0f;
            state.steeringTarget = state.position;
        }
        if (state.pathPending) state.remainingDistance = std::numeric_limits<float>::infinity();
        if (agent.updatePosition) WriteTransform(slot, slot.written.y);
        if (agent.updateRotation && slot.velocity.SqrMagnitude() > 1e-6f && agent.angularSpeed > 0.0f) {
            Turn(slot, agent.angularSpeed * deltaSeconds);
        }
    }
}

void NavigationSystem::Integrate(float deltaSeconds) {
    // Read once: the stores into the slots below may not be assumed to leave them alone.
    const float maxPush = std::max(0.0f, _settings.maxPushSpeed) * deltaSeconds;
    const std::int32_t* live = _live.data();
    const Vector2* push = _push.data();
    AgentSlot* slots = _agents.data();
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        AgentSlot& slot = slots[static_cast<std::size_t>(live[i])];
        const NavAgent& agent = *slot.agent;
        const float maxChange = std::max(0.0f, agent.acceleration) * deltaSeconds;
        slot.velocity += ClampMagnitude(slot.desired - slot.velocity, maxChange);
        Vector2 step = slot.velocity * deltaSeconds;
        // On the last leg, land on the stopping point instead of passing it.
        if (slot.state.hasPath && !agent.isStopped && slot.corner + 1 == slot.corners.size()) {
            const Vector2 end = slot.corners.back();
            const float distance = Vector2::Distance(slot.position, end);
            const float stop = std::max(0.0f, agent.stoppingDistance);
            const float stepLength = step.Magnitude();
            if (stepLength > 0.0f && stepLength >= distance - stop) {
                step = distance > stop ? (end - slot.position) * ((distance - stop) / distance) : Vector2{};
                slot.velocity = {};
            }
        }
        slot.position += step + ClampMagnitude(push[i], maxPush);
        Constrain(slot);
        Publish(slot, deltaSeconds);
    }
}

// Turns the object about the vertical toward its velocity, by at most maxTurn degrees. Works on the
// facing as a unit vector (x, z), so a unit walking straight costs a dot product.
void NavigationSystem::Turn(AgentSlot& slot, float maxTurnDegrees) {
    Transform& transform = TransformOf(*slot.agent);
    const Quaternion rotation = WorldRotation(transform);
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
    slot.writtenRotation = WorldRotation(transform);
}

}  // namespace engine
