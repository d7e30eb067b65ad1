// One physics step of the default navigation system, stage by stage.

#include "engine/core/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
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

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float lengthSq = v.SqrMagnitude();
    if (lengthSq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lengthSq));
}

}  // namespace

void NavigationSystem::Step(float deltaSeconds) {
    if (!(deltaSeconds > 0.0f)) return;
    RefreshObstacles();
    SyncAgents();
    ResolvePaths();
    CollectLive();
    SteerAlongPaths();
    AvoidNeighbours();
    Integrate(deltaSeconds);
    Separate(deltaSeconds);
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
        const bool moved = Vector2::Distance(slot.center, slot.carvedCenter) > std::max(0.0f, obstacle.carvingMoveThreshold);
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
    _live.clear();
    _points.clear();
    _maxLiveRadius = 0.0f;
    for (std::int32_t index : _order) {
        const AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
        if (!slot.state.onNavMesh) continue;
        _live.push_back(index);
        _points.push_back(slot.position);
        _maxLiveRadius = std::max(_maxLiveRadius, slot.radius);
    }
    _push.assign(_live.size(), Vector2{});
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
        const bool passed = distance <= 2.0f * slot.radius + 0.5f && Vector2::Dot(slot.position - corner, next - corner) > 0.0f;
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

// A moving agent bends its way round agents ahead of it that are at least as important and coming
// closer; the nearer and the more in line, the harder. Agents dead ahead are passed on the right, so
// two meeting head-on step to opposite sides.
void NavigationSystem::AvoidNeighbours() {
    if (_settings.avoidanceSteering <= 0.0f) return;
    const float cellSize = NeighbourCellSize();
    _grid.Build(_points, cellSize);
    for (std::size_t i = 0; i < _live.size(); ++i) {
        AgentSlot& self = _agents[static_cast<std::size_t>(_live[i])];
        const float speed = self.desired.Magnitude();
        if (speed < MinSpeed) continue;
        const Vector2 forward = self.desired / speed;
        const Vector2 left{-forward.y, forward.x};
        const int priority = self.agent->avoidancePriority;
        Vector2 steer{};
        auto avoid = [&](Vector2 position, float radius, Vector2 velocity, float lookAheadLimit) {
            const Vector2 offset = position - self.position;
            const float ahead = Vector2::Dot(offset, forward);
            if (ahead <= 0.0f) return;
            const float reachSum = self.radius + radius;
            const float lateral = Cross(forward, offset);
            if (reachSum <= 0.0f || std::fabs(lateral) >= reachSum) return;
            const float lookAhead = std::min(lookAheadLimit, speed * _settings.avoidanceHorizonSeconds + reachSum);
            if (ahead >= lookAhead) return;
            if (Vector2::Dot(self.desired - velocity, forward) <= 0.0f) return;  // not closing in
            const float weight = (1.0f - ahead / lookAhead) * (1.0f - std::fabs(lateral) / reachSum);
            steer += (lateral > 0.0f ? -left : left) * weight;
        };
        _grid.ForEachNear(self.position, [&](std::int32_t j) {
            if (static_cast<std::size_t>(j) == i) return;
            const AgentSlot& other = _agents[static_cast<std::size_t>(_live[static_cast<std::size_t>(j)])];
            if (other.agent->avoidancePriority > priority) return;  // less important: it gets pushed
            avoid(other.position, other.radius, other.velocity, cellSize);
        });
        // Obstacles that cut no hole stand in the way like agents that never move.
        for (const NavDisc& disc : _geometry.Discs()) {
            if (!disc.carving) avoid(disc.center, disc.radius, Vector2{}, std::numeric_limits<float>::infinity());
        }
        if (steer.SqrMagnitude() == 0.0f) continue;
        const Vector2 bent = forward + steer * _settings.avoidanceSteering;
        if (bent.SqrMagnitude() > 1e-8f) self.desired = bent.Normalized() * speed;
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
        slot.position += step;
        Constrain(slot);
        _points[i] = slot.position;
    }
}

// Overlapping agents are pushed apart: all of the push goes to the less important one (the higher
// priority number), equal ones share it.
void NavigationSystem::Separate(float deltaSeconds) {
    _grid.Build(_points, NeighbourCellSize());
    for (std::size_t i = 0; i < _live.size(); ++i) {
        const AgentSlot& a = _agents[static_cast<std::size_t>(_live[i])];
        _grid.ForEachNear(a.position, [&](std::int32_t jIndex) {
            const auto j = static_cast<std::size_t>(jIndex);
            if (j <= i) return;  // each pair once
            const AgentSlot& b = _agents[static_cast<std::size_t>(_live[j])];
            const float reachSum = a.radius + b.radius;
            const Vector2 offset = b.position - a.position;
            const float distanceSq = offset.SqrMagnitude();
            if (distanceSq >= reachSum * reachSum) return;
            const float distance = std::sqrt(distanceSq);
            const Vector2 away = distance > 1e-6f ? offset / distance : Vector2{1.0f, 0.0f};
            const float overlap = reachSum - distance;
            const int pa = a.agent->avoidancePriority;
            const int pb = b.agent->avoidancePriority;
            const float shareA = pa < pb ? 0.0f : (pa > pb ? 1.0f : 0.5f);
            _push[i] -= away * (overlap * shareA);
            _push[j] += away * (overlap * (1.0f - shareA));
        });
    }
    const float maxPush = std::max(0.0f, _settings.maxPushSpeed) * deltaSeconds;
    for (std::size_t i = 0; i < _live.size(); ++i) {
        if (_push[i].SqrMagnitude() == 0.0f) continue;
        AgentSlot& slot = _agents[static_cast<std::size_t>(_live[i])];
        slot.position += ClampMagnitude(_push[i], maxPush);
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
        if (agent.updatePosition) WriteTransform(slot, false);
        if (agent.updateRotation && slot.velocity.SqrMagnitude() > 1e-6f && agent.angularSpeed > 0.0f) {
            Transform& transform = agent.GetTransform();
            const Vector3 facing = transform.Rotation() * Vector3::Forward();
            const float current = std::atan2(facing.x, facing.z) * mathf::Rad2Deg;
            const float wanted = std::atan2(slot.velocity.x, slot.velocity.y) * mathf::Rad2Deg;
            const float turn = mathf::DeltaAngle(current, wanted);
            if (std::fabs(turn) < 1e-4f) continue;
            const float maxTurn = agent.angularSpeed * deltaSeconds;
            transform.SetRotation(Quaternion::Euler(0.0f, current + std::clamp(turn, -maxTurn, maxTurn), 0.0f));
        }
    }
}

}  // namespace engine
