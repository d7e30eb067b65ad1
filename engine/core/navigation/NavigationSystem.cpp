/*
 * Keeps agents and obstacles in reusable slots, places agents on the walkable area and plans their
 * paths. An id is an index into the slots, while _order and _obstacleOrder list the used ones in
 * order of registration. AddAgent fills a slot and tries to Place it; SetDestination only records
 * a request, which PlanPath turns into corners and distances. Changes to the area raise version
 * counters, and a slot notes the values its path and placement were made at. Agents point straight
 * at the state in their slot, so that pointer must follow when slots move.
 */
#include "engine/core/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavObstacle.h"

namespace engine {

namespace {

// Lets AgentState return a reference even for an id without an agent; the reader then sees the
// defaults, off the area and without a path.
const NavAgentState& UnregisteredState() {
    static const NavAgentState state{};
    return state;
}

Vector3 OnPlane(Vector2 p) { return {p.x, 0.0f, p.y}; }

// Hands out the index freed last before growing the vector. A reused slot comes back as it was
// left, so the caller must reset it, and growth can move all slots, so references taken earlier do
// not survive the call.
template <typename Slot>
std::int32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::int32_t>& free) {
    if (!free.empty()) {
        const std::int32_t index = free.back();
        free.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::int32_t>(slots.size() - 1);
}

// Shifts the later entries down instead of swapping in the last one, which keeps the rest in
// registration order.
void EraseFromOrder(std::vector<std::int32_t>& order, std::int32_t index) {
    auto it = std::find(order.begin(), order.end(), index);
    if (it != order.end()) order.erase(it);
}

}  // namespace

NavigationSystem::NavigationSystem(NavigationSettings settings) : _settings(settings) {
    _planner.Configure(_settings.pathCellSize, _settings.maxPathCellsPerAxis);
    _geometry.SetRects({DefaultArea});
}

NavigationSystem::~NavigationSystem() {
    // Copies: detaching an agent must not change the lists being walked.
    const std::vector<std::int32_t> agents = _order;
    for (std::int32_t index : agents) _agents[static_cast<std::size_t>(index)].agent->DetachFromSystem();
    const std::vector<std::int32_t> obstacles = _obstacleOrder;
    for (std::int32_t index : obstacles) _obstacles[static_cast<std::size_t>(index)].obstacle->DetachFromSystem();
}

// ---------------------------------------------------------------- walkable area

void NavigationSystem::SetWalkableArea(std::vector<NavRect> rects) {
    const int dropped = _geometry.SetRects(rects);
    if (dropped > 0) {
        EngineLog::Warning(fmt::format("Left {} invalid rectangle(s) out of the walkable area", dropped));
    }
    if (!_geometry.HasArea()) EngineLog::Warning("The walkable area is empty: no agent can stand on it");
    // A new area outdates both paths and placements, whereas removing a carved obstacle raises
    // only the geometry version.
    ++_geometryVersion;
    ++_placementVersion;
}

bool NavigationSystem::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    Vector2 nearest;
    // Written as a negation so that NaN is refused along with negative distances. The hit is
    // already reset, so a failed call leaves no old result in it.
    if (!(maxDistance >= 0.0f)) return false;
    if (!_geometry.NearestWalkable({point.x, point.z}, 0.0f, NavDiscs::Carving, nearest)) return false;
    const float dx = nearest.x - point.x;
    const float dz = nearest.y - point.z;
    // Height counts too: a point 4 above the plane and 3 sideways from the nearest walkable spot
    // is 5 away, so a maxDistance of 4.5 misses it.
    const float distance = std::sqrt(dx * dx + dz * dz + point.y * point.y);
    if (distance > maxDistance) return false;
    hit = {OnPlane(nearest), distance, true};
    return true;
}

// ---------------------------------------------------------------- agents

NavigationSystem::AgentSlot* NavigationSystem::Slot(NavAgentId id) {
    // Gives null for an index out of range and for a slot whose agent has left. Since slots are
    // reused, an id holds good only until RemoveAgent.
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= _agents.size()) return nullptr;
    AgentSlot& slot = _agents[static_cast<std::size_t>(id.index)];
    return slot.agent != nullptr ? &slot : nullptr;
}

const NavigationSystem::AgentSlot* NavigationSystem::Slot(NavAgentId id) const {
    // The cast is only there to share the lookup, which changes nothing.
    return const_cast<NavigationSystem*>(this)->Slot(id);
}

NavAgentId NavigationSystem::AddAgent(NavAgent& agent) {
    const AgentSlot* before = _agents.data();
    const std::int32_t index = TakeSlot(_agents, _freeAgents);
    if (_agents.data() != before) {  // the slots moved: so did the states the agents point at
        // The new index is not in _order yet, so this loop reaches just the agents registered
        // earlier; the new agent gets its pointer below.
        for (std::int32_t other : _order) {
            AgentSlot& moved = _agents[static_cast<std::size_t>(other)];
            moved.agent->_state = &moved.state;
        }
    }
    AgentSlot& slot = _agents[static_cast<std::size_t>(index)];
    slot.agent = &agent;
    slot.object = &agent.GetGameObject();
    agent._state = &slot.state;
    slot.state = {};
    slot.velocity = {};
    slot.corners.clear();  // the buffers keep their room for the next agent in this slot
    slot.after.clear();
    slot.corner = 0;
    slot.pathVersion = 0;
    slot.followsTransform = agent.updatePosition;
    slot.writtenRotation = Quaternion{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation: the first turn reads the object's
    slot.radius = ScaledRadius(slot.agent->radius, slot.object->GetTransform());

    const Vector3 at = slot.object->GetTransform().Position();
    slot.written = at;
    slot.position = {at.x, at.z};
    slot.state.position = OnPlane(slot.position);
    // An agent too far from the area stays registered at its object's position with onNavMesh
    // false, and SetDestination and Move refuse it in that state.
    if (!Place(slot, at, agent.updatePosition)) {
        EngineLog::Write(LogLevel::Warning,
                         fmt::format("Navigation agent '{}' is not close enough to the walkable area",
                                     agent.GetGameObject().Name()),
                         &agent);
    }
    // Counted before the index joins _order, so the agent is not paired with itself. A third agent
    // on one object adds 2 to the 1 already there, making 3 pairs.
    _sharedObjectPairs += AgentsOn(slot.object);
    _order.push_back(index);
    return NavAgentId{index};
}

void NavigationSystem::RemoveAgent(NavAgentId id) {
    AgentSlot* slot = Slot(id);
    if (slot == nullptr) return;
    // Kept aside because the slot's pointer is cleared before AgentsOn needs it.
    const GameObject* object = slot->object;
    slot->agent->_state = nullptr;
    slot->agent = nullptr;
    slot->object = nullptr;
    slot->corners.clear();
    slot->after.clear();
    _freeAgents.push_back(id.index);
    EraseFromOrder(_order, id.index);
    // The index has left _order by now, so only the others are counted: of 3 pairs among three
    // agents, 2 go and 1 remains. With no pairs at all the scan is skipped.
    if (_sharedObjectPairs > 0) _sharedObjectPairs -= AgentsOn(object);
}

std::size_t NavigationSystem::AgentsOn(const GameObject* object) const {
    std::size_t agents = 0;
    for (std::int32_t index : _order) {
        if (_agents[static_cast<std::size_t>(index)].object == object) ++agents;
    }
    return agents;
}

const NavAgentState& NavigationSystem::AgentState(NavAgentId id) const {
    const AgentSlot* slot = Slot(id);
    return slot != nullptr ? slot->state : UnregisteredState();
}

// Puts the slot on the nearest point that is free for its radius, with all discs counted. When
// that fails, only the noted version and radius have changed; position, velocity and state stay as
// they were.
bool NavigationSystem::Place(AgentSlot& slot, Vector3 at, bool writeTransform) {
    slot.placementVersion = _placementVersion;
    slot.radius = ScaledRadius(slot.agent->radius, slot.object->GetTransform());
    Vector2 nearest;
    if (!_geometry.NearestWalkable({at.x, at.z}, slot.radius, NavDiscs::All, nearest)) return false;
    const float dx = nearest.x - at.x;
    const float dz = nearest.y - at.z;
    // With a placementDistance of 2, an agent 1.5 above the plane and 1 off the area is 1.80 away
    // and accepted; at 1.5 off it is 2.12 away and refused.
    if (std::sqrt(dx * dx + dz * dz + at.y * at.y) > _settings.placementDistance) return false;
    slot.position = nearest;
    slot.velocity = {};
    slot.state.onNavMesh = true;
    slot.state.position = OnPlane(nearest);
    slot.state.velocity = {};
    slot.state.desiredVelocity = {};
    if (writeTransform) WriteTransform(slot, 0.0f);
    return true;
}

// Drops a pending request as well as a finished path. The steering target falls back to
// slot.position, so a caller that moves the agent must do so first.
void NavigationSystem::ClearPath(AgentSlot& slot) {
    slot.corners.clear();
    slot.after.clear();
    slot.corner = 0;
    slot.state.hasPath = false;
    slot.state.pathPending = false;
    slot.state.pathStatus = NavPathStatus::Complete;
    slot.state.remainingDistance = 0.0f;
    slot.state.steeringTarget = OnPlane(slot.position);
}

void NavigationSystem::PlanPath(AgentSlot& slot) {
    Vector2 goal;
    // Starts again from the requested point, not the goal found by SetDestination, because the
    // area may have changed since then.
    if (!_geometry.NearestWalkable(slot.requested, slot.radius, NavDiscs::Carving, goal)) {
        ClearPath(slot);
        slot.state.pathStatus = NavPathStatus::Invalid;
        return;
    }
    const NavPathStatus status = _planner.FindPath(_geometry, slot.position, goal, slot.radius, slot.corners);
    slot.pathVersion = _geometryVersion;
    slot.state.pathPending = false;
    slot.state.destination = OnPlane(goal);
    slot.state.pathStatus = status;
    slot.corner = 0;
    if (status == NavPathStatus::Invalid || slot.corners.empty()) {
        slot.corners.clear();
        slot.after.clear();
        slot.state.hasPath = false;
        slot.state.remainingDistance = 0.0f;
        return;
    }
    const std::size_t n = slot.corners.size();
    // Holds the path length left after each corner, filled from the end. Corners (0,0), (3,0),
    // (3,4) give 7, 4, 0, so an agent at (-2,0) has 2 + 7 = 9 to go.
    slot.after.resize(n);
    slot.after[n - 1] = 0.0f;
    for (std::size_t i = n - 1; i > 0; --i) {
        slot.after[i - 1] = slot.after[i] + Vector2::Distance(slot.corners[i - 1], slot.corners[i]);
    }
    slot.state.hasPath = true;
    slot.state.remainingDistance = Vector2::Distance(slot.position, slot.corners[0]) + slot.after[0];
    slot.state.steeringTarget = OnPlane(slot.corners[0]);
}

// Checks that a goal exists but plans nothing: the old corners and hasPath stay in place until
// PlanPath replaces them. A refused target leaves the earlier request and path untouched.
bool NavigationSystem::SetDestination(NavAgentId id, Vector3 target) {
    AgentSlot* slot = Slot(id);
    if (slot == nullptr) return false;
    Vector2 goal;
    if (!slot->state.onNavMesh ||
        !_geometry.NearestWalkable({target.x, target.z}, slot->radius, NavDiscs::Carving, goal)) {
        EngineLog::Write(LogLevel::Error,
                         fmt::format("Navigation agent '{}' cannot take a destination: it is not on the walkable area",
                                     slot->agent->GetGameObject().Name()),
                         slot->agent);
        return false;
    }
    slot->requested = {target.x, target.z};
    slot->state.destination = OnPlane(goal);
    slot->state.pathPending = true;
    slot->state.remainingDistance = std::numeric_limits<float>::infinity();
    return true;
}

void NavigationSystem::ResetPath(NavAgentId id) {
    if (AgentSlot* slot = Slot(id)) ClearPath(*slot);
}

bool NavigationSystem::Warp(NavAgentId id, Vector3 position) {
    AgentSlot* slot = Slot(id);
    // Place comes before ClearPath, which reads the new position. A refused warp returns here with
    // the path still in place.
    if (slot == nullptr || !Place(*slot, position, true)) return false;
    ClearPath(*slot);
    slot->followsTransform = slot->agent->updatePosition;
    return true;
}

void NavigationSystem::Move(NavAgentId id, Vector3 offset) {
    AgentSlot* slot = Slot(id);
    if (slot == nullptr || !slot->state.onNavMesh) return;
    // The vertical part of the offset is ignored. Constrain must run before the state and
    // transform are written, since both take the position it leaves.
    slot->position += Vector2{offset.x, offset.z};
    Constrain(*slot);
    slot->state.position = OnPlane(slot->position);
    if (slot->agent->updatePosition) WriteTransform(*slot, slot->object->GetTransform().Position().y);
}

void NavigationSystem::GetPathCorners(NavAgentId id, std::vector<Vector3>& corners) const {
    corners.clear();
    const AgentSlot* slot = Slot(id);
    if (slot == nullptr || !slot->state.hasPath) return;
    // Starts at the slot's current corner, so earlier ones are not listed.
    for (std::size_t i = slot->corner; i < slot->corners.size(); ++i) corners.push_back(OnPlane(slot->corners[i]));
}

// ---------------------------------------------------------------- obstacles

NavObstacleId NavigationSystem::AddObstacle(NavObstacle& obstacle) {
    const std::int32_t index = TakeSlot(_obstacles, _freeObstacles);
    // Replaces all that a reused slot held. Obstacles keep an id and no pointer into the slots, so
    // growth needs no repair as it does for agents.
    _obstacles[static_cast<std::size_t>(index)] = ObstacleSlot{&obstacle, {}, 0.0f, {}, 0.0f, false};
    _obstacleOrder.push_back(index);
    return NavObstacleId{index};
}

void NavigationSystem::RemoveObstacle(NavObstacleId id) {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= _obstacles.size()) return;
    ObstacleSlot& slot = _obstacles[static_cast<std::size_t>(id.index)];
    if (slot.obstacle == nullptr) return;
    // Must be read before the slot is reset below. Only an obstacle that had carved changes the
    // area that paths were planned on.
    if (slot.carved) ++_geometryVersion;
    slot = ObstacleSlot{};
    _freeObstacles.push_back(id.index);
    EraseFromOrder(_obstacleOrder, id.index);
    RebuildDiscs();
}

}  // namespace engine
