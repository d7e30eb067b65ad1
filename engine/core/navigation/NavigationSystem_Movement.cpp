// One physics step of the default navigation system, stage by stage.

#include "engine/core/navigation/NavigationSystem.h"

#include <algorithm>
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

// z cross of a and b: positive when b lies to the left of a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// A few floats side by side, worked on lane by lane with the compiler's vector operations.
constexpr std::uint32_t Lanes = 4;
// Below this many agents a cell holding any, the neighbour pass takes them one at a time.
constexpr std::size_t SparseAgentsPerCell = 3;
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

// Overlapping agents pushed apart, once for each pair: by the one of the two that comes first.
void PushApart(Vector2& pushSelf, Vector2& pushOther, Vector2 offset, float distanceSq, float reachSum,
               int selfPriority, int otherPriority) {
    const float distance = std::sqrt(distanceSq);
    const Vector2 away = distance > 1e-6f ? offset / distance : Vector2{1.0f, 0.0f};
    const float overlap = reachSum - distance;
    const float shareSelf = selfPriority < otherPriority ? 0.0f : (selfPriority > otherPriority ? 1.0f : 0.5f);
    pushSelf -= away * (overlap * shareSelf);
    pushOther += away * (overlap * (1.0f - shareSelf));
}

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

}  // namespace

// These two here, beside the step that calls them for every agent, so that they can be inlined there.
float NavigationSystem::ScaledRadius(float radius, const Transform& transform) {
    const Vector3 scale = transform.LossyScale();
    return std::max(0.0f, radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

void NavigationSystem::Constrain(AgentSlot& slot) {
    if (_geometry.IsWalkable(slot.position, slot.radius, NavDiscs::All)) return;
    Vector2 nearest;
    if (_geometry.NearestWalkable(slot.position, slot.radius, NavDiscs::All, nearest)) slot.position = nearest;
}

void NavigationSystem::Step(float deltaSeconds) {
    if (!(deltaSeconds > 0.0f)) return;
    RefreshObstacles();
    SyncAgents();
    ResolvePaths();
    CollectLive();
    SteerAlongPaths();
    InteractWithNeighbours();
    Integrate(deltaSeconds);
    Publish(deltaSeconds);
}

// Obstacles follow their objects; a carving one re-cuts its hole (and paths are planned again) when
// it starts or stops carving, grows or shrinks, or has moved past its threshold.
void NavigationSystem::RefreshObstacles() {
    bool carvingChanged = false;
    for (std::int32_t index : _obstacleOrder) {
        ObstacleSlot& slot = _obstacles[static_cast<std::size_t>(index)];
        const NavObstacle& obstacle = *slot.obstacle;
        const Transform& transform = obstacle.GetTransform();
        const Vector3 at = transform.Position();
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
void NavigationSystem::SyncAgents() {
    for (std::int32_t index : _order) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        NavAgent& agent = *slot.agent;
        slot.radius = ScaledRadius(agent.radius, agent.GetTransform());
        if (slot.placementVersion != _placementVersion) {
            const bool wasOn = slot.state.onNavMesh;
            const Vector3 from = wasOn ? OnPlane(slot.position) : agent.GetTransform().Position();
            if (!Place(slot, from, !wasOn && agent.updatePosition)) {
                slot.state.onNavMesh = false;
                slot.velocity = {};
                ClearPath(slot);
            }
        }
        if (!slot.state.onNavMesh) continue;
        if (agent.updatePosition) {
            const Vector3 at = agent.GetTransform().Position();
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
}

void NavigationSystem::ResolvePaths() {
    for (std::int32_t index : _order) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        if (!slot.state.onNavMesh) continue;
        const bool stale = slot.state.hasPath && slot.pathVersion != _geometryVersion;
        if (slot.state.pathPending || stale) PlanPath(slot);
    }
}

void NavigationSystem::CollectLive() {
    // Sized for every agent first and cut to the live ones after: plain stores, no growth checks.
    const std::size_t registered = _order.size();
    _live.resize(registered);
    _liveAgents.resize(registered);
    _points.resize(registered);
    std::size_t count = 0;
    float maxRadius = 0.0f;
    for (std::int32_t index : _order) {
        const AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        if (!slot.state.onNavMesh) continue;
        _live[count] = index;
        _liveAgents[count] = {slot.position, slot.velocity, slot.radius, slot.agent->avoidancePriority};
        _points[count] = slot.position;
        maxRadius = std::max(maxRadius, slot.radius);
        ++count;
    }
    _live.resize(count);
    _liveAgents.resize(count);
    _points.resize(count);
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

void NavigationSystem::SteerAlongPaths() {
    for (std::int32_t index : _live) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        const NavAgent& agent = *slot.agent;
        slot.desired = {};
        if (!slot.state.hasPath || agent.isStopped) continue;
        AdvanceCorners(slot);
        const Vector2 toCorner = slot.corners[slot.corner] - slot.position;
        const float distance = toCorner.Magnitude();
        const float remaining = distance + slot.after[slot.corner];
        const float stop = std::max(0.0f, agent.stoppingDistance);
        if (remaining <= stop || distance < MinSpeed) continue;
        float speed = std::max(0.0f, agent.speed);
        if (agent.autoBraking) {
            speed = std::min(speed, std::sqrt(2.0f * std::max(agent.acceleration, MinSpeed) * (remaining - stop)));
        }
        slot.desired = toCorner * (speed / distance);
    }
}

// One pass over each agent's neighbours does two things. A moving agent bends its way round agents
// ahead of it that are at least as important and coming closer (the nearer and the more in line,
// the harder; one dead ahead is passed on the right, so two meeting head-on step to opposite sides).
// And overlapping agents are pushed apart, the push applied after moving: all of it goes to the less
// important one (the higher priority number), equal ones share it.
void NavigationSystem::InteractWithNeighbours() {
    _grid.Build(_points, NeighbourCellSize(), _geometry.Bounds());
    // With about one agent a cell the lanes below cost more than they save; both ways visit the
    // same neighbours in the same order and give the same results.
    if (_live.size() < SparseAgentsPerCell * _grid.OccupiedCells()) {
        InteractOneByOne();
        return;
    }
    // The agents copied in the grid's order, so that a query reads its cells' agents side by side.
    const std::vector<std::int32_t>& sorted = _grid.Sorted();
    const std::size_t count = sorted.size();
    // Room past the end for the last group of lanes, whose extra lanes are not read back.
    _sortedX.resize(count + Lanes);
    _sortedZ.resize(count + Lanes);
    _sortedIndex.resize(count + Lanes);
    _sortedAgents.resize(count);
    _distancesSq.resize(count + Lanes);
    for (std::size_t e = 0; e < count; ++e) {
        const LiveAgent& agent = _liveAgents[static_cast<std::size_t>(sorted[e])];
        _sortedX[e] = agent.position.x;
        _sortedZ[e] = agent.position.y;
        _sortedIndex[e] = sorted[e];
        _sortedAgents[e] = {agent.velocity, agent.radius, agent.priority, sorted[e]};
    }
    const float* xs = _sortedX.data();
    const float* zs = _sortedZ.data();
    const std::int32_t* indices = _sortedIndex.data();
    const SortedAgent* agents = _sortedAgents.data();
    float* distancesSq = _distancesSq.data();
    Vector2* push = _push.data();

    const float cellSize = _grid.CellSize();  // the look ahead stays within one ring of cells
    const float horizon = _settings.avoidanceHorizonSeconds;
    const bool steers = _settings.avoidanceSteering > 0.0f;
    for (std::size_t i = 0; i < _live.size(); ++i) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(_live[i])];
        const LiveAgent self = _liveAgents[i];
        const auto selfIndex = static_cast<std::int32_t>(i);
        LookAhead look(slot.desired, self.radius, _maxLiveRadius, cellSize, horizon, steers);
        const bool moving = look.moving;
        const float reach = look.reach;
        const float reachSq = reach * reach;
        auto pushApart = [&](Vector2 offset, float distanceSq, float reachSum, const SortedAgent& other) {
            PushApart(push[i], push[static_cast<std::size_t>(other.index)], offset, distanceSq, reachSum,
                      self.priority, other.priority);
        };
        const bool isMoving = moving;
        const Floats px = Floats{} + self.position.x;
        const Floats pz = Floats{} + self.position.y;
        const Floats limit = Floats{} + reachSq;
        const Ints self4 = Ints{} + selfIndex;
        // The neighbours in the grid's order; the ones out of reach, and itself, count for nothing.
        _grid.ForEachRangeWithin(self.position, reach, [&](std::uint32_t begin, std::uint32_t end) {
            // Copies in registers: the pushes below write floats that the captured ones might be.
            const float selfX = self.position.x;
            const float selfZ = self.position.y;
            const float selfRadius = self.radius;
            const int selfPriority = self.priority;
            const bool standing = !isMoving;
            for (std::uint32_t chunk = begin; chunk < end; chunk += 64) {
                // The squared distances a few lanes at a time (the same float operations as one at a
                // time, so the same values), and a bit for each entry not out of reach.
                const std::uint32_t length = std::min<std::uint32_t>(64, end - chunk);
                const float* rangeX = xs + chunk;
                const float* rangeZ = zs + chunk;
                const std::int32_t* rangeIndex = indices + chunk;
                std::uint64_t near = 0;
                for (std::uint32_t k = 0; k < length; k += Lanes) {
                    Floats x;
                    Floats z;
                    std::memcpy(&x, rangeX + k, sizeof x);
                    std::memcpy(&z, rangeZ + k, sizeof z);
                    const Floats dx = x - px;
                    const Floats dz = z - pz;
                    const Floats distanceSq = dx * dx + dz * dz;
                    std::memcpy(distancesSq + k, &distanceSq, sizeof distanceSq);
                    Ints index;
                    std::memcpy(&index, rangeIndex + k, sizeof index);
                    // Itself never counts; a standing agent looks only at the agents after it.
                    const Ints wanted = standing ? index > self4 : index != self4;
                    near |= static_cast<std::uint64_t>(~LaneBits(distanceSq >= limit) & LaneBits(wanted)) << k;
                }
                if (length < 64) near &= (std::uint64_t{1} << length) - 1;
                const SortedAgent* rangeAgents = agents + chunk;
                if (standing) {
                    // Standing: only the pushes of the pairs with the agents after it.
                    for (; near != 0; near &= near - 1) {
                        const auto k = static_cast<std::uint32_t>(std::countr_zero(near));
                        const SortedAgent& other = rangeAgents[k];
                        const float distanceSq = distancesSq[k];
                        const float reachSum = selfRadius + other.radius;
                        if (distanceSq >= reachSum * reachSum) continue;
                        pushApart(Vector2{rangeX[k] - selfX, rangeZ[k] - selfZ}, distanceSq, reachSum, other);
                    }
                    continue;
                }
                for (; near != 0; near &= near - 1) {
                    const auto k = static_cast<std::uint32_t>(std::countr_zero(near));
                    const SortedAgent& other = rangeAgents[k];
                    const float distanceSq = distancesSq[k];
                    const Vector2 offset{rangeX[k] - selfX, rangeZ[k] - selfZ};
                    const float reachSum = selfRadius + other.radius;
                    if (other.priority <= selfPriority && reachSum > 0.0f) {
                        look.Avoid(offset, reachSum, other.velocity, cellSize);
                    }
                    if (other.index < selfIndex || distanceSq >= reachSum * reachSum) continue;
                    pushApart(offset, distanceSq, reachSum, other);
                }
            }
        });
        if (moving) {
            SteerAroundObstacles(_geometry.Discs(), _settings.avoidanceSteering, self.position, self.radius, look,
                                 slot.desired);
        }
    }
}

// The same as the pass above, for sparse crowds: each neighbour in the grid's order, one at a time.
void NavigationSystem::InteractOneByOne() {
    const float cellSize = _grid.CellSize();  // the look ahead stays within one ring of cells
    const float horizon = _settings.avoidanceHorizonSeconds;
    const bool steers = _settings.avoidanceSteering > 0.0f;
    Vector2* push = _push.data();
    for (std::size_t i = 0; i < _live.size(); ++i) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(_live[i])];
        const LiveAgent self = _liveAgents[i];
        LookAhead look(slot.desired, self.radius, _maxLiveRadius, cellSize, horizon, steers);
        const bool moving = look.moving;
        const float reach = look.reach;
        const float reachSq = reach * reach;
        _grid.ForEachWithin(self.position, reach, [&](std::int32_t jIndex) {
            const auto j = static_cast<std::size_t>(jIndex);
            if (j == i) return;
            const LiveAgent& other = _liveAgents[j];
            const Vector2 offset = other.position - self.position;
            const float distanceSq = offset.SqrMagnitude();
            if (distanceSq >= reachSq) return;
            const float reachSum = self.radius + other.radius;
            if (moving && other.priority <= self.priority && reachSum > 0.0f) {
                look.Avoid(offset, reachSum, other.velocity, cellSize);
            }
            if (j < i || distanceSq >= reachSum * reachSum) return;  // each pair is pushed apart once
            PushApart(push[i], push[j], offset, distanceSq, reachSum, self.priority, other.priority);
        });
        if (moving) {
            SteerAroundObstacles(_geometry.Discs(), _settings.avoidanceSteering, self.position, self.radius, look,
                                 slot.desired);
        }
    }
}


void NavigationSystem::Integrate(float deltaSeconds) {
    for (std::size_t i = 0; i < _live.size(); ++i) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(_live[i])];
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
        slot.position += step + ClampMagnitude(_push[i], std::max(0.0f, _settings.maxPushSpeed) * deltaSeconds);
        Constrain(slot);
    }
}

void NavigationSystem::Publish(float deltaSeconds) {
    for (std::int32_t index : _live) {
        AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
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

// Turns the object about the vertical toward its velocity, by at most maxTurn degrees. Works on the
// facing as a unit vector (x, z), so a unit walking straight costs a dot product.
void NavigationSystem::Turn(AgentSlot& slot, float maxTurnDegrees) {
    Transform& transform = slot.agent->GetTransform();
    const Quaternion rotation = transform.Rotation();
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
    slot.writtenRotation = transform.Rotation();
}

}  // namespace engine
