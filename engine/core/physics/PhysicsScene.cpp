#include "engine/core/physics/PhysicsScene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceCast.h"
#include "engine/core/physics/ShapeQueries.h"
#include "engine/core/physics/TriggerListener.h"

namespace engine {

namespace {

// A collider spanning more cells than this is kept in one list that every query looks at.
constexpr long long MaxCellsPerCollider = 64;
// How far from the origin, on x and z, the quick form of the far-from-triggers box holds.
constexpr float QuickPlace = 1024.0f;

std::vector<std::unique_ptr<PhysicsScene>>& Scenes() {
    static std::vector<std::unique_ptr<PhysicsScene>> scenes;
    return scenes;
}

bool PassesFilter(const Collider& c, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::Ignore && c.isTrigger) return false;
    return LayerMask::Contains(layerMask, c.GetGameObject().Layer());
}

bool BeingDestroyed(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->IsPendingDestroy()) return true;
    }
    return false;
}

// The listeners from component `from` on, as the object's components stand at each turn: a listener
// may add components or destroy either object.
void NotifyFrom(GameObject& object, std::size_t from, Collider& other, bool enter) {
    Handle<GameObject> objectHandle(&object);
    Handle<Collider> otherHandle(&other);
    for (std::size_t i = from; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        // Most components listen to nothing; which type listens is known at once, so that is asked first.
        auto* listener = InterfaceCast<ITriggerListener>(*c);
        if (listener == nullptr) continue;
        if (!c->IsActiveAndEnabled() || c->IsPendingDestroy()) continue;
        if (enter) {
            listener->OnTriggerEnter(other);
        } else {
            listener->OnTriggerExit(other);
        }
        // A listener may destroy either object outright.
        if (objectHandle.Get() == nullptr || otherHandle.Get() == nullptr) return;
    }
}

}  // namespace

// Sends one contact change to the listeners on `self`'s object; `other` is the far side. The listening
// components of a registered collider's object are remembered with its component list, so that a body
// with no listener costs no look at each of its components on every contact.
void PhysicsScene::Notify(Collider& self, Collider& other, bool enter) {
    GameObject& object = self.GetGameObject();
    if (BeingDestroyed(object)) return;
    const auto& components = object.Components();
    // Any slot will do: what a cache holds is checked against the object and its components.
    ListenerCache* cache = self._slot >= 0 && static_cast<std::size_t>(self._slot) < _listeners.size()
                               ? &_listeners[static_cast<std::size_t>(self._slot)]
                               : nullptr;
    if (cache == nullptr) {
        // Most bodies have no listener: the first is looked for before the handles are taken, and
        // nothing runs in between.
        std::size_t first = 0;
        while (first < components.size() && InterfaceCast<ITriggerListener>(*components[first]) == nullptr) ++first;
        if (first < components.size()) NotifyFrom(object, first, other, enter);
        return;
    }
    cache->Refresh(object);
    if (cache->count == 0) return;
    if (cache->count == ListenerCache::Many) {
        NotifyFrom(object, cache->index[0], other, enter);
        return;
    }
    // The cache may be rewritten by a listener (through the scene's vector): copy what is walked.
    const ListenerCache known = *cache;
    Handle<GameObject> objectHandle(&object);
    Handle<Collider> otherHandle(&other);
    for (std::uint32_t k = 0; k < known.count; ++k) {
        const std::size_t i = known.index[k];
        Component* c = components[i].get();
        // The same component as when it was looked for, so the same cast.
        ITriggerListener* listener = known.listener[k];
        if (!c->IsActiveAndEnabled() || c->IsPendingDestroy()) continue;
        if (enter) {
            listener->OnTriggerEnter(other);
        } else {
            listener->OnTriggerExit(other);
        }
        // A listener may destroy either object outright.
        if (objectHandle.Get() == nullptr || otherHandle.Get() == nullptr) return;
        // Or change the object's components: the rest is then looked for as they now stand.
        if (object.Components().size() != known.size || LastComponentId(object) != known.lastId) {
            NotifyFrom(object, i + 1, other, enter);
            return;
        }
    }
}

PhysicsScene::PhysicsScene(World& world) : _world(&world), _cellSize(Physics::BroadPhaseCellSize()) {
    World* target = &world;
    _hook = world.AddHook(FramePhase::FixedUpdate, [target] {
        PhysicsScene* scene = Find(*target);
        if (scene == nullptr) return;
        scene->Step();
        ReleaseIfIdle(scene);
    });
}

PhysicsScene::~PhysicsScene() { _world->RemoveHook(_hook); }

PhysicsScene* PhysicsScene::Find(const World& world) {
    for (const auto& scene : Scenes()) {
        if (scene->_world == &world) return scene.get();
    }
    return nullptr;
}

void PhysicsScene::ReleaseIfIdle(PhysicsScene* scene) {
    if (scene->_depth > 0 || scene->_liveCount > 0 || !scene->_pairs.empty()) return;
    auto& scenes = Scenes();
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; }),
                 scenes.end());
}

// ---------------------------------------------------------------- registration

void PhysicsScene::Register(Collider& collider) {
    if (collider._slot >= 0) return;
    World& world = collider.GetWorld();
    PhysicsScene* scene = Find(world);
    if (scene == nullptr) {
        Scenes().push_back(std::make_unique<PhysicsScene>(world));
        scene = Scenes().back().get();
    }
    scene->Add(collider);
}

void PhysicsScene::Unregister(Collider& collider) {
    if (collider._slot < 0) return;
    PhysicsScene* scene = Find(collider.GetWorld());
    if (scene == nullptr) {
        collider._slot = -1;
        return;
    }
    scene->Remove(collider);
    ReleaseIfIdle(scene);
}

void PhysicsScene::Add(Collider& collider) {
    int slot = 0;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<int>(_entries.size());
        _entries.emplace_back();
    }
    if (_listeners.size() < _entries.size()) _listeners.resize(_entries.size());
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    e = Entry{};
    e.collider = &collider;
    e.id = collider.InstanceId();
    e.transform = &collider.GetTransform();
    e.object = &collider.GetGameObject();
    e.sphere = dynamic_cast<const SphereCollider*>(&collider);
    e.addedAt = _syncCount;
    collider._slot = slot;
    ++_liveCount;
    _liveSlots.insert(std::lower_bound(_liveSlots.begin(), _liveSlots.end(), slot), slot);
    if (_sorted) {
        std::vector<int>& list = collider.isTrigger ? _liveTriggers : _liveOthers;
        list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
    }
    SyncEntry(slot);
}

void PhysicsScene::Remove(Collider& collider) {
    const int slot = collider._slot;
    if (slot < 0 || slot >= static_cast<int>(_entries.size()) ||
        _entries[static_cast<std::size_t>(slot)].collider != &collider) {
        collider._slot = -1;
        return;
    }
    ++_depth;
    const std::uint64_t id = _entries[static_cast<std::size_t>(slot)].id;
    std::vector<ContactEvent> exits;
    for (const Pair& p : _pairs) {
        if ((p.a != id && p.b != id) || !p.delivered) continue;
        exits.push_back({p.a, p.b, _entries[static_cast<std::size_t>(p.slotA)].collider,
                         _entries[static_cast<std::size_t>(p.slotB)].collider});
    }
    _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return p.a == id || p.b == id; }),
                 _pairs.end());
    ++_pairsChanged;
    Entry& leaving = _entries[static_cast<std::size_t>(slot)];
    if (leaving.pending) {
        // Its place of the last step may still count for that step's grid bounds.
        leaving.pending = false;
        --_pendingCount;
        leaving.pendingPose.scale = leaving.pose.scale;
        if (_gridBoundsDue) SyncEntryAt(slot, leaving.pendingPose, leaving.settings);
    }
    if (_gridBoundsDue && leaving.addedAt < _syncCount && leaving.listed && !leaving.large) {
        const Removed removed{slot, leaving.bounds};
        _removedSinceSync.insert(std::upper_bound(_removedSinceSync.begin(), _removedSinceSync.end(), removed,
                                                  [](const Removed& x, const Removed& y) { return x.slot < y.slot; }),
                                 removed);
    }
    Unlist(slot);
    _entries[static_cast<std::size_t>(slot)] = Entry{};
    _freeSlots.push_back(slot);
    _liveSlots.erase(std::lower_bound(_liveSlots.begin(), _liveSlots.end(), slot));
    for (std::vector<int>* list : {&_liveTriggers, &_liveOthers}) {
        auto it = std::lower_bound(list->begin(), list->end(), slot);
        if (it != list->end() && *it == slot) list->erase(it);
    }
    collider._slot = -1;
    --_liveCount;
    // The pairs are gone before anyone hears of them, so a listener that switches off more colliders
    // finds no contact twice.
    for (ContactEvent& ev : exits) {
        Collider* a = ev.colliderA.Get();
        Collider* b = ev.colliderB.Get();
        if (a == nullptr || b == nullptr) continue;
        Notify(*a, *b, false);
        if ((b = ev.colliderB.Get()) == nullptr || (a = ev.colliderA.Get()) == nullptr) continue;
        Notify(*b, *a, false);
    }
    --_depth;
}

// ---------------------------------------------------------------- grid

std::int64_t PhysicsScene::CellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
}

int PhysicsScene::CellIndex(float v) const {
    const float q = v / _cellSize;
    if (q > -1.0e9f && q < 1.0e9f) {
        // floor without the library call: within this range the float converts to int exactly.
        const int truncated = static_cast<int>(q);
        return static_cast<float>(truncated) > q ? truncated - 1 : truncated;
    }
    return static_cast<int>(std::clamp(std::floor(q), -1.0e9f, 1.0e9f));
}

PhysicsScene::CellRange PhysicsScene::CellsOf(const Bounds& bounds) const {
    const Vector3 lo = bounds.Min();
    const Vector3 hi = bounds.Max();
    return {CellIndex(lo.x), CellIndex(lo.z), CellIndex(hi.x), CellIndex(hi.z)};
}

void PhysicsScene::List(int slot, const CellRange& range, bool large) {
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    e.listed = true;
    _gridChanged = true;
    e.large = large;
    e.cells = range;
    if (large) {
        _large.push_back(slot);
        return;
    }
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) _cells[CellKey(x, z)].push_back(slot);
    }
}

void PhysicsScene::Unlist(int slot) {
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    if (!e.listed) return;
    e.listed = false;
    _gridChanged = true;
    if (e.large) {
        _large.erase(std::remove(_large.begin(), _large.end(), slot), _large.end());
        return;
    }
    for (int x = e.cells.x0; x <= e.cells.x1; ++x) {
        for (int z = e.cells.z0; z <= e.cells.z1; ++z) {
            auto it = _cells.find(CellKey(x, z));
            if (it == _cells.end()) continue;
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        }
    }
}

namespace {
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.halfSegment == b.halfSegment && a.radius == b.radius &&
           a.halfExtents == b.halfExtents && a.rotation == b.rotation;
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameSettings(const ColliderSettings& a, const ColliderSettings& b) {
    return SameBits(a.center, b.center) && SameBits(a.size, b.size) && SameBits(a.radius, b.radius) &&
           SameBits(a.height, b.height) && a.direction == b.direction;
}

[[maybe_unused]] bool SameShapeBits(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && SameBits(a.center, b.center) && SameBits(a.halfSegment, b.halfSegment) &&
           SameBits(a.radius, b.radius) && SameBits(a.halfExtents, b.halfExtents) && SameBits(a.rotation, b.rotation);
}

WorldPose PoseOf(const Transform& transform) {
    // A root's pose is its own placement; deeper objects walk up their parents.
    if (transform.GetGameObject().Parent() == nullptr) {
        return {transform.localPosition, transform.localRotation, transform.localScale};
    }
    return WorldPose::Of(transform);
}
}  // namespace

void PhysicsScene::SyncEntry(int slot) {
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    if (e.pending) {
        e.pending = false;
        --_pendingCount;
    }
    SyncEntryAt(slot, PoseOf(e.collider->GetTransform()), e.collider->Settings());
}

void PhysicsScene::SyncEntryAt(int slot, const WorldPose& pose, const ColliderSettings& settings) {
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    ColliderShape shape;
    Bounds bounds;
    const bool sameTurn = SameBits(pose.rotation, e.pose.rotation);
    if (e.made && SameSettings(settings, e.settings) && (sameTurn || e.sphere != nullptr) &&
        SameBits(pose.scale, e.pose.scale)) {
        // Everything but the place is as before: the same inputs make the same shape, and a move
        // shifts only the centre. A sphere's turn moves only its centre too: the centre is the
        // pose's position plus the turned offset, as the sphere makes it, and nothing else turns.
        if (sameTurn) {
            if (SameBits(pose.position, e.pose.position)) return;
        } else {
            e.pose.rotation = pose.rotation;
            e.offset = pose.Offset(settings.center);
        }
        e.pose.position = pose.position;
        shape = e.madeShape;
        shape.center = pose.position + e.offset;
        assert(SameShapeBits(shape, e.collider->ShapeWith(pose, settings)));
        if (e.listed && SameShape(shape, e.shape)) return;  // most colliders stand still
        bounds.center = shape.center;
        bounds.extents = e.madeExtents;  // the extents do not depend on the centre
        assert(SameBits(bounds.center, detail::ShapeBounds(shape).center) &&
               SameBits(bounds.extents, detail::ShapeBounds(shape).extents));
    } else {
        shape = e.collider->ShapeWith(pose, settings);
        e.made = shape.kind != ShapeKind::None;
        e.pose = pose;
        e.settings = settings;
        e.madeShape = shape;
        const Vector3 unturned = Vector3::Scale(pose.scale, settings.center);
        e.offset = pose.Offset(settings.center);
        e.offsetReach = std::fabs(unturned.x) + std::fabs(unturned.y) + std::fabs(unturned.z);
        e.madeExtents = detail::ShapeBounds(shape).extents;
        e.madeSphere = e.made && shape.kind == ShapeKind::Sphere;
        {
            // FarFromTriggers' turn factor is at most 1.00223 for n <= 1.001, and its margin at most
            // 1e-3 + 1e-5 * (2048 + rx + rz); the rest is room for rounding (below 1e-3 at these sizes).
            const float quickReach = e.offsetReach * 1.0025f;
            const float quickMargin =
                3.0e-3f + 1.0e-5f * (2.0f * QuickPlace + 2.0f * quickReach + e.madeExtents.x + e.madeExtents.z);
            e.quickX = (quickReach + e.madeExtents.x) * 1.0001f + quickMargin;
            e.quickZ = (quickReach + e.madeExtents.z) * 1.0001f + quickMargin;
        }
        if (e.listed && SameShape(shape, e.shape)) return;  // most colliders stand still
        bounds = detail::ShapeBounds(shape);
    }
    _gridChanged = true;
    e.shape = shape;
    e.bounds = bounds;
    const bool finite = std::isfinite(e.bounds.center.x) && std::isfinite(e.bounds.center.z) &&
                        std::isfinite(e.bounds.extents.x) && std::isfinite(e.bounds.extents.z);
    if (e.shape.kind == ShapeKind::None || !finite) {
        Unlist(slot);
        return;
    }
    const CellRange range = CellsOf(e.bounds);
    const bool large = range.Count() > MaxCellsPerCollider;
    if (e.listed && large == e.large && (large || range == e.cells)) return;
    if (e.listed && !large && !e.large) {
        MoveCells(slot, range);
        return;
    }
    Unlist(slot);
    List(slot, range, large);
}

void PhysicsScene::MoveCells(int slot, const CellRange& range) {
    // Only the cells it leaves and enters change; where it stands in a cell's list matters to no one.
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    const CellRange old = e.cells;
    auto inside = [](const CellRange& r, int x, int z) { return x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1; };
    for (int x = old.x0; x <= old.x1; ++x) {
        for (int z = old.z0; z <= old.z1; ++z) {
            if (inside(range, x, z)) continue;
            auto it = _cells.find(CellKey(x, z));
            if (it == _cells.end()) continue;
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        }
    }
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            if (!inside(old, x, z)) _cells[CellKey(x, z)].push_back(slot);
        }
    }
    e.cells = range;
    _gridChanged = true;
}

void PhysicsScene::Sync() {
    ++_syncCount;
    _removedSinceSync.clear();
    if (_cellSize != Physics::BroadPhaseCellSize()) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].collider == nullptr) continue;
            Unlist(static_cast<int>(i));
            _entries[i].made = false;
            _entries[i].madeSphere = false;
        }
        _cells.clear();
        _cellSize = Physics::BroadPhaseCellSize();
    }
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].collider != nullptr) SyncEntry(static_cast<int>(i));
    }
    if (_gridChanged) {
        _gridChanged = false;
        _gridBoundsDue = true;
    }
    DropEmptyCells();
}

void PhysicsScene::DropEmptyCells() {
    // Moving colliders leave empty cells behind; drop them once they outnumber the colliders.
    if (_cells.size() > 4 * static_cast<std::size_t>(_liveCount) + 64) {
        for (auto it = _cells.begin(); it != _cells.end();) {
            it = it->second.empty() ? _cells.erase(it) : std::next(it);
        }
    }
}

// A root sphere that has at most moved and turned since its shape was made lies within offsetReach
// (grown by the turn's scale and rounding) plus its extents of its position; true when that box
// misses every trigger's box, so that it cannot touch a trigger this step.
inline bool PhysicsScene::FarFromTriggers(const Entry& e, Vector3 position, Quaternion rotation) const {
    // A quaternion of squared length n turns and scales a vector by at most n + |1 - n|.
    const float n = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                    rotation.w * rotation.w;
    float x0, x1, z0, z1;
    if (n <= 1.001f && std::fabs(position.x) <= QuickPlace && std::fabs(position.z) <= QuickPlace) {
        // The usual case: a box made with the shape that holds the one below.
        x0 = position.x - e.quickX;
        x1 = position.x + e.quickX;
        z0 = position.z - e.quickZ;
        z1 = position.z + e.quickZ;
    } else {
        const float turn = (n + std::fabs(1.0f - n)) * 1.0001f + 1.0e-5f * (1.0f + n);
        const float reach = turn * e.offsetReach;
        const float rx = reach + e.madeExtents.x;
        const float rz = reach + e.madeExtents.z;
        const float margin = 1.0e-3f + 1.0e-5f * (std::fabs(position.x) + std::fabs(position.z) + rx + rz);
        x0 = position.x - rx - margin;
        x1 = position.x + rx + margin;
        z0 = position.z - rz - margin;
        z1 = position.z + rz + margin;
    }
    // A NaN anywhere fails every comparison and counts as near.
    if (x1 < _triggerSpan.min.x || x0 > _triggerSpan.max.x || z1 < _triggerSpan.min.z || z0 > _triggerSpan.max.z) {
        return true;
    }
    return MissesTriggerBoxes(x0, x1, z0, z1);
}

inline bool PhysicsScene::MissesTriggerBoxes(float x0, float x1, float z0, float z1) const {
    if (_triggerGrid.farByGrid && x0 <= x1 && z0 <= z1) {  // false with a NaN, which the test below handles
        // A box that meets this one shares a cell with it: the cell of a value only grows with it.
        const TriggerBoxes& t = _triggerBoxes;
        const int c0 = TriggerColumn(x0);
        const int c1 = TriggerColumn(x1);
        const int r0 = TriggerRow(z0);
        const int r1 = TriggerRow(z1);
        for (int r = r0; r <= r1; ++r) {
            const int row = r * _triggerGrid.columns;
            for (int c = c0; c <= c1; ++c) {
                const int cell = row + c;
                const int end = _triggerGrid.starts[static_cast<std::size_t>(cell) + 1];
                for (int k = _triggerGrid.starts[static_cast<std::size_t>(cell)]; k < end; ++k) {
                    const auto i = static_cast<std::size_t>(_triggerGrid.boxes[static_cast<std::size_t>(k)]);
                    if (!(x1 < t.minX[i] || x0 > t.maxX[i] || z1 < t.minZ[i] || z0 > t.maxZ[i])) return false;
                }
            }
        }
        return true;
    }
    return !NearSomeTrigger(x0, x1, z0, z1);
}

// A root sphere near a trigger's box by FarFromTriggers' box, tested again with the box a sync would
// give it now: its shape's centre is the position plus the turned centre offset, as SyncEntryAt moves
// it, and its extents are those its shape was made with.
inline bool PhysicsScene::MissesTriggersWhereItStands(const Entry& e, Vector3 position, Quaternion rotation) const {
    if (e.sphere == nullptr) return false;
    const Vector3 offset = SameBits(rotation, e.pose.rotation)
                               ? e.offset
                               : WorldPose{position, rotation, e.pose.scale}.Offset(e.settings.center);
    const Vector3 center = position + offset;
    const Vector3 lo = center - e.madeExtents;
    const Vector3 hi = center + e.madeExtents;
    // A NaN meets every box, so that collider is synced.
    return MissesTriggerBoxes(lo.x, hi.x, lo.z, hi.z);
}

inline int PhysicsScene::TriggerColumn(float x) const {
    float f = (x - _triggerGrid.minX) * _triggerGrid.inverse;
    const float last = static_cast<float>(_triggerGrid.columns - 1);
    f = f < 0.0f ? 0.0f : (f > last ? last : f);
    return static_cast<int>(f);
}

inline int PhysicsScene::TriggerRow(float z) const {
    float f = (z - _triggerGrid.minZ) * _triggerGrid.inverse;
    const float last = static_cast<float>(_triggerGrid.rows - 1);
    f = f < 0.0f ? 0.0f : (f > last ? last : f);
    return static_cast<int>(f);
}

void PhysicsScene::BuildTriggerGrid() {
    TriggerGrid& g = _triggerGrid;
    g.used = false;
    g.farByGrid = false;
    // A few boxes are quicker to test four at a time: for contacts up to 24, for telling a collider far
    // from all of them (a few comparisons a box) up to 32.
    constexpr std::size_t FewTriggers = 24;
    constexpr std::size_t FewTriggersToMiss = 32;
    const TriggerBoxes& t = _triggerBoxes;
    const std::size_t count = t.count;
    if (count <= FewTriggers) return;
    const float width = _triggerSpan.max.x - _triggerSpan.min.x;
    const float depth = _triggerSpan.max.z - _triggerSpan.min.z;
    if (!std::isfinite(_triggerSpan.min.x) || !std::isfinite(_triggerSpan.min.z) || !std::isfinite(width) ||
        !std::isfinite(depth)) {
        return;
    }
    // About two cells a box, at most 64 a side.
    constexpr int MaxSide = 64;
    const float area = std::max(width * depth, 1.0e-6f);
    float cell = std::sqrt(area / (2.0f * static_cast<float>(count)));
    cell = std::max({cell, width / static_cast<float>(MaxSide), depth / static_cast<float>(MaxSide), 1.0e-3f});
    g.minX = _triggerSpan.min.x;
    g.minZ = _triggerSpan.min.z;
    g.inverse = 1.0f / cell;
    g.columns = std::clamp(static_cast<int>(width * g.inverse) + 1, 1, MaxSide);
    g.rows = std::clamp(static_cast<int>(depth * g.inverse) + 1, 1, MaxSide);
    const std::size_t cells = static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows);
    g.starts.assign(cells + 1, 0);
    // Count, sum, then place: each cell's boxes in box order.
    for (std::size_t i = 0; i < count; ++i) {
        const int c0 = TriggerColumn(t.minX[i]), c1 = TriggerColumn(t.maxX[i]);
        const int r0 = TriggerRow(t.minZ[i]), r1 = TriggerRow(t.maxZ[i]);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) ++g.starts[static_cast<std::size_t>(r * g.columns + c) + 1];
        }
    }
    for (std::size_t i = 0; i < cells; ++i) g.starts[i + 1] += g.starts[i];
    g.boxes.resize(static_cast<std::size_t>(g.starts[cells]));
    g.fill.assign(g.starts.begin(), g.starts.end() - 1);
    g.firstColumn.resize(count);
    g.firstRow.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int c0 = TriggerColumn(t.minX[i]), c1 = TriggerColumn(t.maxX[i]);
        const int r0 = TriggerRow(t.minZ[i]), r1 = TriggerRow(t.maxZ[i]);
        g.firstColumn[i] = c0;
        g.firstRow[i] = r0;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                g.boxes[static_cast<std::size_t>(g.fill[static_cast<std::size_t>(r * g.columns + c)]++)] =
                    static_cast<int>(i);
            }
        }
    }
    g.used = true;
    g.farByGrid = count > FewTriggersToMiss;
}

void PhysicsScene::ClearTriggerBoxes() {
    TriggerBoxes& t = _triggerBoxes;
    t.count = 0;
    t.minX.clear();
    t.maxX.clear();
    t.minZ.clear();
    t.maxZ.clear();
}

void PhysicsScene::AddTriggerBox(const TriggerBox& box) {
    TriggerBoxes& t = _triggerBoxes;
    assert(t.minX.size() == t.count);  // not padded yet
    t.minX.push_back(box.min.x);
    t.maxX.push_back(box.max.x);
    t.minZ.push_back(box.min.z);
    t.maxZ.push_back(box.max.z);
    ++t.count;
}

void PhysicsScene::PadTriggerBoxes() {
    TriggerBoxes& t = _triggerBoxes;
    const std::size_t padded = (t.count + 3) / 4 * 4;
    // Boxes that end before they begin: apart from any box but one unbounded on both sides of both
    // axes (or NaN), which meets every real box as well.
    const float inf = std::numeric_limits<float>::infinity();
    t.minX.resize(padded, inf);
    t.maxX.resize(padded, -inf);
    t.minZ.resize(padded, inf);
    t.maxZ.resize(padded, -inf);
}

namespace {
// Bit k is set when box `i + k` meets [x0, x1] x [z0, z1] on x and z: none of x1 < minX, x0 > maxX,
// z1 < minZ, z0 > maxZ holds (so a NaN meets every box). Bits for boxes past `count` are clear.
#if defined(__SSE2__)
struct Span4 {
    __m128 x0, x1, z0, z1;
};

inline unsigned NearBits(const Span4& s, const float* minX, const float* maxX, const float* minZ,
                         const float* maxZ, std::size_t i, std::size_t count) {
    const __m128 apartX =
        _mm_or_ps(_mm_cmplt_ps(s.x1, _mm_loadu_ps(minX + i)), _mm_cmpgt_ps(s.x0, _mm_loadu_ps(maxX + i)));
    const __m128 apartZ =
        _mm_or_ps(_mm_cmplt_ps(s.z1, _mm_loadu_ps(minZ + i)), _mm_cmpgt_ps(s.z0, _mm_loadu_ps(maxZ + i)));
    unsigned bits = ~static_cast<unsigned>(_mm_movemask_ps(_mm_or_ps(apartX, apartZ))) & 0xFu;
    if (count - i < 4) bits &= (1u << (count - i)) - 1u;
    return bits;
}

// Whether any of boxes `i` to `i + 3` meets the span, padding boxes included.
inline bool AnyNear(const Span4& s, const float* minX, const float* maxX, const float* minZ, const float* maxZ,
                    std::size_t i) {
    const __m128 apartX =
        _mm_or_ps(_mm_cmplt_ps(s.x1, _mm_loadu_ps(minX + i)), _mm_cmpgt_ps(s.x0, _mm_loadu_ps(maxX + i)));
    const __m128 apartZ =
        _mm_or_ps(_mm_cmplt_ps(s.z1, _mm_loadu_ps(minZ + i)), _mm_cmpgt_ps(s.z0, _mm_loadu_ps(maxZ + i)));
    return _mm_movemask_ps(_mm_or_ps(apartX, apartZ)) != 0xF;
}
#else
struct Span4 {
    float x0, x1, z0, z1;
};

inline unsigned NearBits(const Span4& s, const float* minX, const float* maxX, const float* minZ,
                         const float* maxZ, std::size_t i, std::size_t count) {
    unsigned bits = 0;
    for (std::size_t k = 0; k < 4 && i + k < count; ++k) {
        const std::size_t j = i + k;
        const bool apart = s.x1 < minX[j] || s.x0 > maxX[j] || s.z1 < minZ[j] || s.z0 > maxZ[j];
        if (!apart) bits |= 1u << k;
    }
    return bits;
}

inline bool AnyNear(const Span4& s, const float* minX, const float* maxX, const float* minZ, const float* maxZ,
                    std::size_t i) {
    for (std::size_t j = i; j < i + 4; ++j) {
        if (!(s.x1 < minX[j] || s.x0 > maxX[j] || s.z1 < minZ[j] || s.z0 > maxZ[j])) return true;
    }
    return false;
}
#endif

inline Span4 SpanOf(float x0, float x1, float z0, float z1) {
#if defined(__SSE2__)
    return {_mm_set1_ps(x0), _mm_set1_ps(x1), _mm_set1_ps(z0), _mm_set1_ps(z1)};
#else
    return {x0, x1, z0, z1};
#endif
}
}  // namespace

inline bool PhysicsScene::NearSomeTrigger(float x0, float x1, float z0, float z1) const {
    const TriggerBoxes& t = _triggerBoxes;
    const Span4 span = SpanOf(x0, x1, z0, z1);
    // The padding needs no mask here: a box that meets a padding box meets every real one too.
    const std::size_t padded = t.minX.size();
    assert(padded == (t.count + 3) / 4 * 4);
    for (std::size_t i = 0; i < padded; i += 4) {
        if (AnyNear(span, t.minX.data(), t.maxX.data(), t.minZ.data(), t.maxZ.data(), i)) return true;
    }
    return false;
}

template <typename F>
inline void PhysicsScene::ForEachNearTrigger(float x0, float x1, float z0, float z1, F&& visit) const {
    const TriggerBoxes& t = _triggerBoxes;
    const Span4 span = SpanOf(x0, x1, z0, z1);
    for (std::size_t i = 0; i < t.count; i += 4) {
        unsigned bits = NearBits(span, t.minX.data(), t.maxX.data(), t.minZ.data(), t.maxZ.data(), i, t.count);
        while (bits != 0) {
            const auto k = static_cast<std::size_t>(__builtin_ctz(bits));
            bits &= bits - 1u;
            visit(i + k);
        }
    }
}

inline bool PhysicsScene::OnlyMovedSphere(const Entry& e) {
    if (!e.madeSphere || e.object->Parent() != nullptr || !SameBits(e.transform->localScale, e.pose.scale)) {
        return false;
    }
    if (e.sphere != nullptr) {
        // A sphere's settings have no size, height or direction: its shape was made with none.
        return SameBits(e.sphere->center, e.settings.center) && SameBits(e.sphere->radius, e.settings.radius);
    }
    return SameSettings(e.collider->Settings(), e.settings);
}

void PhysicsScene::SortLiveSlots() {
    _liveTriggers.clear();
    _liveOthers.clear();
    for (const int slot : _liveSlots) {
        (_entries[static_cast<std::size_t>(slot)].collider->isTrigger ? _liveTriggers : _liveOthers).push_back(slot);
    }
    _sorted = true;
}

bool PhysicsScene::SyncSortedNearTriggers() {
    for (const int slot : _liveTriggers) {
        Entry& e = _entries[static_cast<std::size_t>(slot)];
        SyncEntry(slot);
        e.freshAt = _stepCount;
        if (!e.listed) continue;
        _triggerSlots.push_back(slot);
        const TriggerBox box{e.bounds.Min(), e.bounds.Max()};
        if (_triggerBoxes.count == 0) {
            _triggerSpan = box;
        } else {
            _triggerSpan.min = {std::min(_triggerSpan.min.x, box.min.x), std::min(_triggerSpan.min.y, box.min.y),
                                std::min(_triggerSpan.min.z, box.min.z)};
            _triggerSpan.max = {std::max(_triggerSpan.max.x, box.max.x), std::max(_triggerSpan.max.y, box.max.y),
                                std::max(_triggerSpan.max.z, box.max.z)};
        }
        AddTriggerBox(box);
    }
    PadTriggerBoxes();
    BuildTriggerGrid();
    const bool noTriggers = _triggerBoxes.count == 0;
    // Then the others, in slot order.
    for (const int slot : _liveOthers) {
        Entry& e = _entries[static_cast<std::size_t>(slot)];
        if (e.collider->isTrigger) return false;
        const Transform& t = *e.transform;
        if (OnlyMovedSphere(e)) {
            if (noTriggers || FarFromTriggers(e, t.localPosition, t.localRotation) ||
                MissesTriggersWhereItStands(e, t.localPosition, t.localRotation)) {
                if (!e.pending) ++_pendingCount;
                e.pending = true;
                // Its scale is the one its shape was made with (OnlyMovedSphere): taken up when settled.
                e.pendingPose.position = t.localPosition;
                e.pendingPose.rotation = t.localRotation;
                continue;
            }
            // A root whose settings are as its shape was made: its pose is its own placement, and its
            // settings are the stored ones (bit for bit what it would give).
            if (e.pending) {
                e.pending = false;
                --_pendingCount;
            }
            SyncEntryAt(slot, WorldPose{t.localPosition, t.localRotation, t.localScale}, e.settings);
        } else {
            SyncEntry(slot);
        }
        e.freshAt = _stepCount;
        _freshSlots.push_back(slot);
    }
    return true;
}

void PhysicsScene::SyncNearTriggers() {
    ++_syncCount;
    ++_stepCount;
    _removedSinceSync.clear();
    ClearTriggerBoxes();
    _triggerSlots.clear();
    _freshSlots.clear();
    // The triggers first, in slot order; nothing below changes which colliders are triggers.
    if (_sorted) {
        for (const int slot : _liveTriggers) {
            if (!_entries[static_cast<std::size_t>(slot)].collider->isTrigger) {
                _sorted = false;
                break;
            }
        }
    }
    if (!_sorted) SortLiveSlots();
    for (;;) {
        if (SyncSortedNearTriggers()) break;
        // A collider became a trigger since the last step. What was synced stays as it is (syncing
        // again at the same place changes nothing); sort again and sync every collider again.
        _sorted = false;
        SortLiveSlots();
        ClearTriggerBoxes();
        _triggerSlots.clear();
        _freshSlots.clear();
    }
#ifndef NDEBUG
    // What the step relies on: a collider left pending touches no trigger's box where it now stands.
    std::vector<Bounds> triggers;
    for (const Entry& t : _entries) {
        if (t.collider != nullptr && t.collider->isTrigger && t.listed) triggers.push_back(t.bounds);
    }
    for (const Entry& e : _entries) {
        if (e.collider == nullptr || !e.pending || triggers.empty()) continue;
        const Bounds exact = detail::ShapeBounds(e.collider->ShapeAt(PoseOf(e.collider->GetTransform())));
        for (const Bounds& t : triggers) assert(!exact.Intersects(t));
    }
#endif
    // Pending colliders may yet move the grid's bounds of this step.
    _gridChanged = false;
    _gridBoundsDue = true;
    DropEmptyCells();
}

void PhysicsScene::SettlePending() {
    if (_pendingCount == 0) return;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.collider == nullptr || !e.pending) continue;
        e.pending = false;
        e.pendingPose.scale = e.pose.scale;
        SyncEntryAt(static_cast<int>(i), e.pendingPose, e.settings);
    }
    _pendingCount = 0;
}

void PhysicsScene::SettleGridBounds() {
    if (!_gridBoundsDue) return;
    _gridBoundsDue = false;
    // The colliders as that sync left them: those added since are left out, those switched off since
    // are taken in at their old place, all in slot order.
    _hasGridBounds = false;
    auto take = [&](const Bounds& bounds) {
        if (_hasGridBounds) {
            _gridBounds.Encapsulate(bounds);
        } else {
            _gridBounds = bounds;
            _hasGridBounds = true;
        }
    };
    std::size_t removed = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (removed < _removedSinceSync.size() && _removedSinceSync[removed].slot == static_cast<int>(i)) {
            take(_removedSinceSync[removed++].bounds);
            continue;
        }
        const Entry& e = _entries[i];
        if (e.collider == nullptr || e.addedAt >= _syncCount || !e.listed || e.large) continue;
        take(e.bounds);
    }
    _removedSinceSync.clear();
}

void PhysicsScene::NextStamp() {
    if (++_stamp == 0) {
        for (Entry& e : _entries) e.stamp = 0;
        _stamp = 1;
    }
}

template <typename F>
void PhysicsScene::ForEachCandidate(const CellRange& range, F&& visit) {
    NextStamp();
    auto once = [&](int slot) {
        Entry& e = _entries[static_cast<std::size_t>(slot)];
        if (e.stamp == _stamp) return;
        e.stamp = _stamp;
        visit(slot);
    };
    if (range.Count() > static_cast<long long>(_entries.size())) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].collider != nullptr && _entries[i].listed) once(static_cast<int>(i));
        }
        return;
    }
    for (std::size_t i = 0; i < _large.size(); ++i) once(_large[i]);
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            auto it = _cells.find(CellKey(x, z));
            if (it == _cells.end()) continue;
            for (int slot : it->second) once(slot);
        }
    }
}

// ---------------------------------------------------------------- queries

void PhysicsScene::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& hits) {
    hits.clear();
    if (!(radius >= 0.0f)) return;
    if (Physics::AutoSyncTransforms()) {
        Sync();
    } else {
        SettlePending();
    }
    const ColliderShape query = detail::SphereShape(center, radius);
    const Bounds queryBounds = detail::ShapeBounds(query);
    _hitSlots.clear();
    ForEachCandidate(CellsOf(queryBounds), [&](int slot) {
        const Entry& e = _entries[static_cast<std::size_t>(slot)];
        if (!PassesFilter(*e.collider, layerMask, triggers)) return;
        if (!e.bounds.Intersects(queryBounds)) return;
        if (detail::ShapesOverlap(query, e.shape)) _hitSlots.push_back(slot);
    });
    std::sort(_hitSlots.begin(), _hitSlots.end(), [&](int a, int b) {
        return _entries[static_cast<std::size_t>(a)].id < _entries[static_cast<std::size_t>(b)].id;
    });
    for (int slot : _hitSlots) hits.push_back(_entries[static_cast<std::size_t>(slot)].collider);
}

bool PhysicsScene::TestRay(int slot, const Ray& ray, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                           RaycastHit& best, std::uint64_t& bestId) {
    const Entry& e = _entries[static_cast<std::size_t>(slot)];
    if (!PassesFilter(*e.collider, layerMask, triggers)) return false;
    float distance = 0.0f;
    Vector3 normal;
    if (!detail::RaycastShape(e.shape, ray, best.distance, distance, normal)) return false;
    if (best.collider != nullptr && (distance > best.distance || (distance == best.distance && e.id > bestId))) {
        return false;
    }
    best.collider = e.collider;
    best.distance = distance;
    best.normal = normal;
    best.point = ray.GetPoint(distance);
    bestId = e.id;
    return true;
}

bool PhysicsScene::RaycastCell(int x, int z, const Ray& ray, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers, RaycastHit& best, std::uint64_t& bestId) {
    auto it = _cells.find(CellKey(x, z));
    if (it == _cells.end()) return false;
    bool any = false;
    for (int slot : it->second) {
        Entry& e = _entries[static_cast<std::size_t>(slot)];
        if (e.stamp == _stamp) continue;
        e.stamp = _stamp;
        any = TestRay(slot, ray, layerMask, triggers, best, bestId) || any;
    }
    return any;
}

namespace {
// The part [t0, t1] of the ray inside the box, clipped to [0, maxDistance].
bool ClipToBounds(const Ray& ray, const Bounds& bounds, float maxDistance, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = maxDistance;
    const Vector3 lo = bounds.Min() - Vector3::One() * 1e-3f;
    const Vector3 hi = bounds.Max() + Vector3::One() * 1e-3f;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        float a = (l[i] - o[i]) / d[i];
        float b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

bool PhysicsScene::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit& hit) {
    if (ray.direction.SqrMagnitude() < 0.5f || !(maxDistance >= 0.0f)) return false;
    if (Physics::AutoSyncTransforms()) {
        Sync();
    } else {
        SettlePending();
    }
    SettleGridBounds();
    RaycastHit best;
    best.distance = maxDistance;
    std::uint64_t bestId = 0;
    NextStamp();
    for (int slot : _large) {
        _entries[static_cast<std::size_t>(slot)].stamp = _stamp;
        TestRay(slot, ray, layerMask, triggers, best, bestId);
    }
    float t0 = 0.0f;
    float t1 = 0.0f;
    if (_hasGridBounds && ClipToBounds(ray, _gridBounds, maxDistance, t0, t1)) {
        // Walk the cells the ray crosses on the ground plane, nearest first, and stop once the best
        // hit lies before the cell being left.
        const Vector3 start = ray.GetPoint(t0);
        int x = CellIndex(start.x);
        int z = CellIndex(start.z);
        const float dx = ray.direction.x;
        const float dz = ray.direction.z;
        const int stepX = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
        const int stepZ = dz > 0.0f ? 1 : (dz < 0.0f ? -1 : 0);
        const float inf = std::numeric_limits<float>::infinity();
        float nextX = stepX == 0 ? inf : t0 + ((static_cast<float>(x + (stepX > 0 ? 1 : 0)) * _cellSize) - start.x) / dx;
        float nextZ = stepZ == 0 ? inf : t0 + ((static_cast<float>(z + (stepZ > 0 ? 1 : 0)) * _cellSize) - start.z) / dz;
        const float deltaX = stepX == 0 ? inf : _cellSize / std::fabs(dx);
        const float deltaZ = stepZ == 0 ? inf : _cellSize / std::fabs(dz);
        const CellRange span = CellsOf(_gridBounds);
        const long long maxSteps = (span.x1 - span.x0) + (span.z1 - span.z0) + 4;
        for (long long i = 0; i <= maxSteps; ++i) {
            RaycastCell(x, z, ray, layerMask, triggers, best, bestId);
            const float leave = std::min(nextX, nextZ);
            if (best.collider != nullptr && best.distance <= leave) break;
            if (leave > t1) break;
            if (nextX < nextZ) {
                x += stepX;
                nextX += deltaX;
            } else {
                z += stepZ;
                nextZ += deltaZ;
            }
        }
    }
    if (best.collider == nullptr) return false;
    hit = best;
    return true;
}

// ---------------------------------------------------------------- trigger contacts

inline void PhysicsScene::TestContact(int triggerSlot, int otherSlot) {
    const Entry& trigger = _entries[static_cast<std::size_t>(triggerSlot)];
    const Entry& other = _entries[static_cast<std::size_t>(otherSlot)];
    if (!trigger.bounds.Intersects(other.bounds)) return;
    if (&other.collider->GetGameObject() == &trigger.collider->GetGameObject()) return;
    if (!detail::ShapesOverlap(trigger.shape, other.shape)) return;
    Pair p;
    const bool triggerFirst = trigger.id < other.id;
    p.a = triggerFirst ? trigger.id : other.id;
    p.b = triggerFirst ? other.id : trigger.id;
    p.slotA = triggerFirst ? triggerSlot : otherSlot;
    p.slotB = triggerFirst ? otherSlot : triggerSlot;
    _found.push_back(p);
}

void PhysicsScene::FindContacts() {
    _found.clear();
    if (!_nearTriggersOnly) {
        // A full sync: the listed triggers, in slot order, as the near-trigger sync collects them.
        _triggerSlots.clear();
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            if (e.collider != nullptr && e.listed && e.collider->isTrigger) _triggerSlots.push_back(static_cast<int>(i));
        }
    }
    if (_triggerSlots.empty()) return;
    // What may meet a trigger: the listed triggers and the listed colliders this step brought up to date
    // (after a full sync, every listed collider); any of them whose box meets the trigger's lies in
    // the trigger's cells, so these are the contacts the cells give. A pair is tested from the
    // trigger's side (of two triggers, the earlier one's).
    if (_nearTriggersOnly && _triggerGrid.used) {
        GridContacts();
    } else if (_nearTriggersOnly) {
        // Each is paired with the triggers whose boxes meet its own on x and z: every box that meets it
        // on all three axes is among them.
        for (std::size_t t = 0; t < _triggerSlots.size(); ++t) {
            const int triggerSlot = _triggerSlots[t];
            const Entry& trigger = _entries[static_cast<std::size_t>(triggerSlot)];
            const Vector3 lo = trigger.bounds.Min();
            const Vector3 hi = trigger.bounds.Max();
            ForEachNearTrigger(lo.x, hi.x, lo.z, hi.z, [&](std::size_t box) {
                const int slot = _triggerSlots[box];
                if (_entries[static_cast<std::size_t>(slot)].id > trigger.id) TestContact(triggerSlot, slot);
            });
        }
        for (const int slot : _freshSlots) {
            const Entry& e = _entries[static_cast<std::size_t>(slot)];
            if (!e.listed) continue;
            const Vector3 lo = e.bounds.Min();
            const Vector3 hi = e.bounds.Max();
            ForEachNearTrigger(lo.x, hi.x, lo.z, hi.z,
                               [&](std::size_t box) { TestContact(_triggerSlots[box], slot); });
        }
    } else {
        // After a full sync every listed collider is up to date, not only those that the last
        // near-trigger step synced (which is what _freshSlots still holds).
        std::vector<int>& listed = _freshSlots;
        listed.clear();
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            if (e.collider != nullptr && e.listed && !e.collider->isTrigger) listed.push_back(static_cast<int>(i));
        }
        for (const int triggerSlot : _triggerSlots) {
            const std::uint64_t id = _entries[static_cast<std::size_t>(triggerSlot)].id;
            for (const int slot : _triggerSlots) {
                if (_entries[static_cast<std::size_t>(slot)].id > id) TestContact(triggerSlot, slot);
            }
            for (const int slot : listed) TestContact(triggerSlot, slot);
        }
    }
    std::sort(_found.begin(), _found.end());
    _found.erase(std::unique(_found.begin(), _found.end(), [](const Pair& x, const Pair& y) {
                     return x.a == y.a && x.b == y.b;
                 }),
                 _found.end());
#ifndef NDEBUG
    CheckContactsAgainstCells();
#endif
}

// With the grid of trigger boxes: each collider meets the boxes of the cells its own box spans. A
// pair is taken in one cell only, the first cell (least column, then least row) that both boxes span.
void PhysicsScene::GridContacts() {
    const TriggerGrid& g = _triggerGrid;
    auto visit = [&](int slot, bool trigger) {
        const Entry& e = _entries[static_cast<std::size_t>(slot)];
        const Vector3 lo = e.bounds.Min();
        const Vector3 hi = e.bounds.Max();
        const int c0 = TriggerColumn(lo.x), c1 = TriggerColumn(hi.x);
        const int r0 = TriggerRow(lo.z), r1 = TriggerRow(hi.z);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const int cell = r * g.columns + c;
                const int end = g.starts[static_cast<std::size_t>(cell) + 1];
                for (int k = g.starts[static_cast<std::size_t>(cell)]; k < end; ++k) {
                    const int box = g.boxes[static_cast<std::size_t>(k)];
                    if (std::max(g.firstColumn[static_cast<std::size_t>(box)], c0) != c ||
                        std::max(g.firstRow[static_cast<std::size_t>(box)], r0) != r) {
                        continue;
                    }
                    const int triggerSlot = _triggerSlots[static_cast<std::size_t>(box)];
                    if (trigger) {
                        // Two triggers meet once, from the side of the earlier one.
                        if (_entries[static_cast<std::size_t>(triggerSlot)].id <= e.id) continue;
                        TestContact(slot, triggerSlot);
                    } else {
                        TestContact(triggerSlot, slot);
                    }
                }
            }
        }
    };
    for (const int slot : _triggerSlots) visit(slot, true);
    for (const int slot : _freshSlots) {
        if (_entries[static_cast<std::size_t>(slot)].listed) visit(slot, false);
    }
}

#ifndef NDEBUG
// The contacts as the triggers' cells give them, which the step must match pair for pair.
void PhysicsScene::CheckContactsAgainstCells() {
    std::vector<Pair> cells;
    for (const int triggerSlot : _triggerSlots) {
        const Entry& trigger = _entries[static_cast<std::size_t>(triggerSlot)];
        ForEachCandidate(trigger.cells, [&](int slot) {
            if (slot == triggerSlot) return;
            const Entry& other = _entries[static_cast<std::size_t>(slot)];
            // Left where an earlier step put it: far from every trigger now.
            if (_nearTriggersOnly && !other.collider->isTrigger && other.freshAt != _stepCount) return;
            // Two triggers meet once, from the side of the earlier one.
            if (other.collider->isTrigger && other.id < trigger.id) return;
            if (&other.collider->GetGameObject() == &trigger.collider->GetGameObject()) return;
            if (!trigger.bounds.Intersects(other.bounds)) return;
            if (!detail::ShapesOverlap(trigger.shape, other.shape)) return;
            Pair p;
            const bool triggerFirst = trigger.id < other.id;
            p.a = triggerFirst ? trigger.id : other.id;
            p.b = triggerFirst ? other.id : trigger.id;
            p.slotA = triggerFirst ? triggerSlot : slot;
            p.slotB = triggerFirst ? slot : triggerSlot;
            cells.push_back(p);
        });
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end(), [](const Pair& x, const Pair& y) {
                    return x.a == y.a && x.b == y.b;
                }),
                cells.end());
    assert(cells.size() == _found.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        assert(cells[i].a == _found[i].a && cells[i].b == _found[i].b && cells[i].slotA == _found[i].slotA &&
               cells[i].slotB == _found[i].slotB);
    }
}
#endif

PhysicsScene::Pair* PhysicsScene::FindPair(std::uint64_t a, std::uint64_t b) {
    Pair key;
    key.a = a;
    key.b = b;
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key);
    if (it == _pairs.end() || it->a != a || it->b != b) return nullptr;
    return &*it;
}

void PhysicsScene::Step() {
    ++_depth;
    // Queries that sync first see every collider where it stands whatever the step leaves; without
    // that, they see the colliders as of this step, so the step brings them all up to date.
    _nearTriggersOnly = Physics::AutoSyncTransforms() && _cellSize == Physics::BroadPhaseCellSize();
    if (_nearTriggersOnly) {
        SyncNearTriggers();
    } else {
        Sync();
    }
    FindContacts();
    // Merge the sorted old and new contacts: old only is an exit, new only an enter.
    _merged.clear();
    _exitEvents.clear();
    _enterEvents.clear();
    auto colliderOf = [&](int slot) { return Handle<Collider>(_entries[static_cast<std::size_t>(slot)].collider); };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _pairs.size() || j < _found.size()) {
        if (j == _found.size() || (i < _pairs.size() && _pairs[i] < _found[j])) {
            const Pair& gone = _pairs[i++];
            if (gone.delivered) {
                _exitEvents.push_back({gone.a, gone.b, colliderOf(gone.slotA), colliderOf(gone.slotB)});
            }
        } else if (i == _pairs.size() || _found[j] < _pairs[i]) {
            const Pair& fresh = _found[j++];
            _enterEvents.push_back({fresh.a, fresh.b, colliderOf(fresh.slotA), colliderOf(fresh.slotB), _merged.size()});
            _merged.push_back(fresh);
        } else {
            _merged.push_back(_pairs[i++]);
            ++j;
        }
    }
    _pairs.swap(_merged);
    const std::uint64_t pairsChanged = ++_pairsChanged;
    DispatchExits(_exitEvents);
    DispatchEnters(_enterEvents, pairsChanged);
    --_depth;
}

void PhysicsScene::DispatchExits(std::vector<ContactEvent>& exits) {
    for (std::size_t k = 0; k < exits.size(); ++k) {
        Collider* a = exits[k].colliderA.Get();
        Collider* b = exits[k].colliderB.Get();
        if (a == nullptr || b == nullptr) continue;
        Notify(*a, *b, false);
        if ((a = exits[k].colliderA.Get()) == nullptr || (b = exits[k].colliderB.Get()) == nullptr) continue;
        Notify(*b, *a, false);
    }
}

void PhysicsScene::DispatchEnters(std::vector<ContactEvent>& enters, std::uint64_t pairsChanged) {
    for (std::size_t k = 0; k < enters.size(); ++k) {
        const ContactEvent& ev = enters[k];
        // A listener earlier in this step may have switched one side off: that contact is gone. Until a
        // pair is taken out, every pair of the step is where the step put it.
        Pair* pair = _pairsChanged == pairsChanged ? &_pairs[ev.at] : FindPair(ev.a, ev.b);
        assert(pair == FindPair(ev.a, ev.b));
        if (pair == nullptr || pair->delivered) continue;
        pair->delivered = true;
        Collider* a = ev.colliderA.Get();
        Collider* b = ev.colliderB.Get();
        if (a == nullptr || b == nullptr) continue;
        Notify(*a, *b, true);
        if (_pairsChanged != pairsChanged && FindPair(ev.a, ev.b) == nullptr) continue;
        if ((a = ev.colliderA.Get()) == nullptr || (b = ev.colliderB.Get()) == nullptr) continue;
        Notify(*b, *a, true);
    }
}

}  // namespace engine
