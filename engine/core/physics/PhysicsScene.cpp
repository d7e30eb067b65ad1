#include "engine/core/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceCast.h"
#include "engine/core/physics/ShapeQueries.h"
#include "engine/core/physics/TriggerListener.h"

namespace engine {

namespace {

// A collider spanning more cells than this is kept in one list that every query looks at.
constexpr long long MaxCellsPerCollider = 64;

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

// Sends one contact change to the listeners on `self`'s object; `other` is the far side.
void Notify(Collider& self, Collider& other, bool enter) {
    GameObject& object = self.GetGameObject();
    if (BeingDestroyed(object)) return;
    Handle<GameObject> objectHandle(&object);
    Handle<Collider> otherHandle(&other);
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled() || c->IsPendingDestroy()) continue;
        auto* listener = InterfaceCast<ITriggerListener>(*c);
        if (listener == nullptr) continue;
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
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    e = Entry{};
    e.collider = &collider;
    e.id = collider.InstanceId();
    collider._slot = slot;
    ++_liveCount;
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
    Unlist(slot);
    _entries[static_cast<std::size_t>(slot)] = Entry{};
    _freeSlots.push_back(slot);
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
    return static_cast<int>(std::clamp(std::floor(v / _cellSize), -1.0e9f, 1.0e9f));
}

PhysicsScene::CellRange PhysicsScene::CellsOf(const Bounds& bounds) const {
    const Vector3 lo = bounds.Min();
    const Vector3 hi = bounds.Max();
    return {CellIndex(lo.x), CellIndex(lo.z), CellIndex(hi.x), CellIndex(hi.z)};
}

void PhysicsScene::List(int slot, const CellRange& range, bool large) {
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    e.listed = true;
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
}  // namespace

void PhysicsScene::SyncEntry(int slot) {
    Entry& e = _entries[static_cast<std::size_t>(slot)];
    const ColliderShape shape = e.collider->ShapeAt(WorldPose::Of(e.collider->GetTransform()));
    if (e.listed && SameShape(shape, e.shape)) return;  // most colliders stand still
    e.shape = shape;
    e.bounds = detail::ShapeBounds(e.shape);
    const bool finite = std::isfinite(e.bounds.center.x) && std::isfinite(e.bounds.center.z) &&
                        std::isfinite(e.bounds.extents.x) && std::isfinite(e.bounds.extents.z);
    if (e.shape.kind == ShapeKind::None || !finite) {
        Unlist(slot);
        return;
    }
    const CellRange range = CellsOf(e.bounds);
    const bool large = range.Count() > MaxCellsPerCollider;
    if (e.listed && large == e.large && (large || range == e.cells)) return;
    Unlist(slot);
    List(slot, range, large);
}

void PhysicsScene::Sync() {
    if (_cellSize != Physics::BroadPhaseCellSize()) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].collider != nullptr) Unlist(static_cast<int>(i));
        }
        _cells.clear();
        _cellSize = Physics::BroadPhaseCellSize();
    }
    _hasGridBounds = false;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].collider == nullptr) continue;
        SyncEntry(static_cast<int>(i));
        const Entry& e = _entries[i];
        if (!e.listed || e.large) continue;
        if (_hasGridBounds) {
            _gridBounds.Encapsulate(e.bounds);
        } else {
            _gridBounds = e.bounds;
            _hasGridBounds = true;
        }
    }
    // Moving colliders leave empty cells behind; drop them once they outnumber the colliders.
    if (_cells.size() > 4 * static_cast<std::size_t>(_liveCount) + 64) {
        for (auto it = _cells.begin(); it != _cells.end();) {
            it = it->second.empty() ? _cells.erase(it) : std::next(it);
        }
    }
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
    if (Physics::AutoSyncTransforms()) Sync();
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
    if (Physics::AutoSyncTransforms()) Sync();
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

void PhysicsScene::FindContacts() {
    _found.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& trigger = _entries[i];
        if (trigger.collider == nullptr || !trigger.listed || !trigger.collider->isTrigger) continue;
        const int triggerSlot = static_cast<int>(i);
        ForEachCandidate(trigger.cells, [&](int slot) {
            if (slot == triggerSlot) return;
            const Entry& other = _entries[static_cast<std::size_t>(slot)];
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
            _found.push_back(p);
        });
    }
    std::sort(_found.begin(), _found.end());
    _found.erase(std::unique(_found.begin(), _found.end(), [](const Pair& x, const Pair& y) {
                     return x.a == y.a && x.b == y.b;
                 }),
                 _found.end());
}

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
    Sync();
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
            _merged.push_back(fresh);
            _enterEvents.push_back({fresh.a, fresh.b, colliderOf(fresh.slotA), colliderOf(fresh.slotB)});
        } else {
            _merged.push_back(_pairs[i++]);
            ++j;
        }
    }
    _pairs.swap(_merged);
    DispatchExits(_exitEvents);
    DispatchEnters(_enterEvents);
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

void PhysicsScene::DispatchEnters(std::vector<ContactEvent>& enters) {
    for (std::size_t k = 0; k < enters.size(); ++k) {
        const ContactEvent& ev = enters[k];
        // A listener earlier in this step may have switched one side off: that contact is gone.
        Pair* pair = FindPair(ev.a, ev.b);
        if (pair == nullptr || pair->delivered) continue;
        pair->delivered = true;
        Collider* a = ev.colliderA.Get();
        Collider* b = ev.colliderB.Get();
        if (a == nullptr || b == nullptr) continue;
        Notify(*a, *b, true);
        if (FindPair(ev.a, ev.b) == nullptr) continue;
        if ((a = ev.colliderA.Get()) == nullptr || (b = ev.colliderB.Get()) == nullptr) continue;
        Notify(*b, *a, true);
    }
}

}  // namespace engine
