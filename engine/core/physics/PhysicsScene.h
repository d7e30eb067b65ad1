#pragma once
// The enabled colliders of one world, kept in a uniform grid of square cells over the ground plane
// (x, z), so that queries and the trigger pass look only at nearby colliders: a query costs about the
// colliders near it, a physics step about the number of colliders plus the contacts.
//
// A scene exists for a world while that world has an enabled collider: the first collider to be
// enabled creates it and adds the trigger pass to the world's FixedUpdate hooks; it goes with the last
// one. Game code goes through Physics; tests may reach a scene with Find.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentListeners.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/physics/Bounds.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/physics/SphereCollider.h"

namespace engine {

class ITriggerListener;

class PhysicsScene final {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of that world, or null while it has no enabled collider.
    [[nodiscard]] static PhysicsScene* Find(const World& world);

    [[nodiscard]] int ColliderCount() const { return _liveCount; }
    [[nodiscard]] int ContactCount() const { return static_cast<int>(_pairs.size()); }

    // Every collider touching the sphere, in creation order, into `hits` (cleared first).
    void OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& hits);
    bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                 RaycastHit& hit);
    // Re-reads every collider's shape from its transform.
    void Sync();
    // One physics step: sync, then trigger enters and exits from the change in overlaps.
    void Step();

    // Called by colliders as they are switched on and off.
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);

private:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
        [[nodiscard]] long long Count() const {
            return x1 < x0 ? 0 : static_cast<long long>(x1 - x0 + 1) * static_cast<long long>(z1 - z0 + 1);
        }
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        Collider* collider = nullptr;  // null while the slot is free
        std::uint64_t id = 0;          // the collider's instance id: creation order
        ColliderShape shape;
        Bounds bounds;
        CellRange cells;
        bool listed = false;  // in the grid's cells or, when large, in the large list
        bool large = false;
        std::uint32_t stamp = 0;
        // What the last sync saw: the pose and settings, the shape made from them, its centre's
        // offset from the pose's position and its extents. A collider that has only moved since gets
        // the same shape at the new place without remaking it.
        bool made = false;
        WorldPose pose;
        ColliderSettings settings;
        ColliderShape madeShape;
        Vector3 offset{};
        Vector3 madeExtents{};
        float offsetReach = 0.0f;  // |offset| at most, for any turn: the sum of the unturned offset's parts
        bool madeSphere = false;   // made, and a sphere
        // Half the size, on x and z, of a box about the position that holds the shape for any turn by a
        // quaternion of squared length at most 1.001, while the position lies within 1024 of the origin
        // on x and z (rounding and margins included): a quicker form of FarFromTriggers' box.
        float quickX = 0.0f;
        float quickZ = 0.0f;
        std::uint64_t addedAt = 0;  // the sync count when it was added
        // A step that found the collider far from every trigger left it as it was and kept its pose
        // of that step here, to be taken up by the next query that does not sync.
        bool pending = false;
        WorldPose pendingPose;  // its scale is not kept: a pending collider's scale is pose.scale
        std::uint64_t freshAt = 0;  // the step count of the last step that brought it up to date
        // Looked up once when added: the object's transform, and the collider as a sphere when it is
        // one, so that a step reads a sphere's settings without a virtual call.
        const Transform* transform = nullptr;
        const GameObject* object = nullptr;
        const SphereCollider* sphere = nullptr;
    };
    // A collider switched off since the last sync, as that sync left it: the grid's bounds of that
    // sync still take it in.
    struct Removed {
        int slot = -1;
        Bounds bounds;
    };
    struct Pair {
        std::uint64_t a = 0;  // the lower id
        std::uint64_t b = 0;
        int slotA = -1;
        int slotB = -1;
        bool delivered = false;  // enter has been sent, so an exit is owed
        [[nodiscard]] bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct ContactEvent {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        Handle<Collider> colliderA;
        Handle<Collider> colliderB;
        std::size_t at = 0;  // an enter's place in _pairs as the step left them
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void SyncEntry(int slot);
    void SyncEntryAt(int slot, const WorldPose& pose, const ColliderSettings& settings);
    // A step's sync: the triggers, and the other colliders that may touch one; the others keep their
    // pose of this step as pending.
    void SyncNearTriggers();
    // The sync of SyncNearTriggers over the sorted slots; false when one of the others is now a trigger.
    bool SyncSortedNearTriggers();
    [[nodiscard]] bool FarFromTriggers(const Entry& e, Vector3 position, Quaternion rotation) const;
    // For a root sphere whose settings and scale are as its shape was made: true when the box a sync
    // would give it at this place and turn misses every trigger's box on x and z.
    [[nodiscard]] bool MissesTriggersWhereItStands(const Entry& e, Vector3 position, Quaternion rotation) const;
    // True when a root sphere's settings and scale are as its shape was made: a step then need not
    // sync it unless it comes near a trigger.
    [[nodiscard]] static bool OnlyMovedSphere(const Entry& e);
    // Brings the colliders left pending by the last step to that step's pose.
    void SettlePending();
    void DropEmptyCells();
    // The box around the grid's colliders as the last sync left them, taken when first asked for.
    void SettleGridBounds();
    void List(int slot, const CellRange& range, bool large);
    void Unlist(int slot);
    // A listed collider that is not large moving to other cells that are not too many.
    void MoveCells(int slot, const CellRange& range);
    [[nodiscard]] int CellIndex(float v) const;
    [[nodiscard]] CellRange CellsOf(const Bounds& bounds) const;
    [[nodiscard]] static std::int64_t CellKey(int x, int z);
    // Calls `visit(slot)` once for every listed entry whose cells meet `range` (all of them when the
    // range is wider than the scene).
    template <typename F>
    void ForEachCandidate(const CellRange& range, F&& visit);
    void NextStamp();
    bool RaycastCell(int x, int z, const Ray& ray, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                     RaycastHit& best, std::uint64_t& bestId);
    bool TestRay(int slot, const Ray& ray, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                 RaycastHit& best, std::uint64_t& bestId);
    void FindContacts();
    void DispatchExits(std::vector<ContactEvent>& exits);
    // `pairsChanged` is _pairsChanged as the step left _pairs: while it holds, each enter's `at` is its pair.
    void DispatchEnters(std::vector<ContactEvent>& enters, std::uint64_t pairsChanged);
    Pair* FindPair(std::uint64_t a, std::uint64_t b);
    static void ReleaseIfIdle(PhysicsScene* scene);
    void Notify(Collider& self, Collider& other, bool enter);
    // The trigger listeners of a collider's object, kept by slot across colliders.
    using ListenerCache = ComponentListeners<ITriggerListener>;
    std::vector<ListenerCache> _listeners;

    World* _world;
    HookId _hook;
    std::vector<Entry> _entries;
    std::vector<int> _freeSlots;
    int _liveCount = 0;
    std::unordered_map<std::int64_t, std::vector<int>> _cells;
    std::vector<int> _large;
    Bounds _gridBounds;
    bool _hasGridBounds = false;
    bool _gridChanged = false;    // a collider was listed, unlisted or moved since the last sync
    bool _gridBoundsDue = false;  // the last sync changed the grid; _gridBounds is not taken yet
    std::uint64_t _syncCount = 0;
    std::vector<Removed> _removedSinceSync;  // by slot, while the grid bounds are due
    std::uint64_t _stepCount = 0;
    bool _nearTriggersOnly = false;  // this step synced only the colliders near a trigger
    int _pendingCount = 0;
    struct TriggerBox {
        Vector3 min;
        Vector3 max;
    };
    std::vector<int> _triggerSlots;  // the listed triggers of this step, in slot order
    TriggerBox _triggerSpan{};       // around all of them
    // Their boxes on x and z, one array a side, in the order of _triggerSlots and padded with zeros to
    // a multiple of four, so that a box is tested against four of them at a time.
    struct TriggerBoxes {
        std::size_t count = 0;
        std::vector<float> minX, maxX, minZ, maxZ;
    };
    TriggerBoxes _triggerBoxes;
    void ClearTriggerBoxes();
    void AddTriggerBox(const TriggerBox& box);
    void PadTriggerBoxes();
    // True when no trigger's box meets [x0, x1] x [z0, z1] on x and z (a NaN meets every box): through
    // the grid of trigger boxes when there are many, else four boxes at a time.
    [[nodiscard]] bool MissesTriggerBoxes(float x0, float x1, float z0, float z1) const;
    // Whether some trigger's box meets [x0, x1] x [z0, z1] on x and z; a NaN meets every box.
    [[nodiscard]] bool NearSomeTrigger(float x0, float x1, float z0, float z1) const;
    // Calls `visit(index)` for every trigger box that meets [x0, x1] x [z0, z1] on x and z, in index order.
    template <typename F>
    void ForEachNearTrigger(float x0, float x1, float z0, float z1, F&& visit) const;
    // With many triggers, a coarse grid over their span lists which trigger boxes meet each cell, so
    // that contacts, and past more triggers telling a collider far from all of them, look only at the
    // boxes of the cells a box spans.
    struct TriggerGrid {
        bool used = false;
        bool farByGrid = false;  // FarFromTriggers looks through it too
        float minX = 0.0f, minZ = 0.0f, inverse = 0.0f;  // cell of v: floor((v - min) * inverse), clamped
        int columns = 0, rows = 0;
        std::vector<int> starts;  // per cell, where its boxes begin in `boxes` (one more at the end)
        std::vector<int> boxes;   // indices into _triggerBoxes
        std::vector<int> fill;
        std::vector<int> firstColumn;  // per box, the least column and row it spans
        std::vector<int> firstRow;
    };
    TriggerGrid _triggerGrid;
    void BuildTriggerGrid();
    [[nodiscard]] int TriggerColumn(float x) const;
    [[nodiscard]] int TriggerRow(float z) const;
    std::vector<int> _liveSlots;   // the slots in use, in slot order
    // The slots in use as the last step sorted them, triggers and the others, in slot order; a step
    // that finds one changed sorts them again.
    std::vector<int> _liveTriggers;
    std::vector<int> _liveOthers;
    bool _sorted = false;
    void SortLiveSlots();
    std::vector<int> _freshSlots;  // the colliders other than triggers that this step brought up to date
    void TestContact(int triggerSlot, int otherSlot);
    void GridContacts();
#ifndef NDEBUG
    void CheckContactsAgainstCells();
#endif
    float _cellSize;
    std::uint32_t _stamp = 0;
    int _depth = 0;  // calls in progress that may send events; the scene is not released meanwhile

    std::vector<Pair> _pairs;  // sorted by ids
    std::uint64_t _pairsChanged = 0;  // counts the times pairs were taken out of _pairs or it was replaced
    std::vector<Pair> _found;  // reused by each step
    std::vector<Pair> _merged;
    std::vector<ContactEvent> _exitEvents;
    std::vector<ContactEvent> _enterEvents;
    std::vector<int> _hitSlots;
};

}  // namespace engine
