/*
 * Keeps a live list of the colliders around a totem and derives from it the list of battle units
 * they belong to. The sphere zone compares each battle tick's overlap check with what it already
 * holds, while the trigger zone edits its list as enter and exit events arrive. The units filter
 * asks the physics nothing: it listens to the changes of a colliders zone and turns them into
 * changes of its own. OnJoined hooks everything up through the disposables it is given, and those
 * also carry the clean-up.
 */
#include "game/units/totems/TotemProximityZones.h"

#include <algorithm>
#include <functional>
#include <span>

#include "engine/core/physics/Collider.h"
#include "engine/core/reactive/Disposable.h"
#include "game/units/Unit.h"

// ---------------------------------------------------------------- sphere zone

TotemSphereCheckCollidersProximityZone::TotemSphereCheckCollidersProximityZone(
    std::shared_ptr<const ITotemData> data, engine::Handle<engine::GameObject> positionProvider,
    std::shared_ptr<ISphereOverlapChecker> checker)
    : _data(std::move(data)), _positionProvider(std::move(positionProvider)), _checker(std::move(checker)) {}

// Disposed here and not left to the base: the clean-up lambdas use _inZone, which is already
// destroyed when the base destructor runs.
TotemSphereCheckCollidersProximityZone::~TotemSphereCheckCollidersProximityZone() { BattleLifetimeObject::Dispose(); }

void TotemSphereCheckCollidersProximityZone::OnJoined(engine::rx::CompositeDisposable& disposables) {
    _inZone.Clear();
    disposables.Add(engine::rx::Disposable::Create([this] { _inZone.Clear(); }));
}

void TotemSphereCheckCollidersProximityZone::OnBattleTick() {
    const engine::GameObject* position = _positionProvider.Get();
    // Without a position object the zone keeps its last contents and does not empty.
    if (!InBattle() || position == nullptr) return;
    _checker->DoCheck(position->GetTransform().Position(), _data->Radius());
    const std::span<engine::Collider* const> hits = _checker->Hits();
    // A sorted copy for the lookups; the hits stay in the check's order, which the last loop
    // needs. std::less orders unrelated pointers, which a plain < does not promise.
    _frameBuffer.assign(hits.begin(), hits.end());
    std::sort(_frameBuffer.begin(), _frameBuffer.end(), std::less<>());

    // Front to back, so that the colliders that stay keep their order.
    _stayed.clear();
    for (int i = 0; i < _inZone.Count();) {
        engine::Collider* collider = _inZone[i].Get();
        const bool found = std::binary_search(_frameBuffer.begin(), _frameBuffer.end(), collider, std::less<>());
        // A null here is a collider destroyed since the last tick. After a removal i stays put,
        // because the next entry slides into its place: with A, B, C in the zone and only A and C
        // hit, B goes at index 1 and C is then looked at there.
        if (collider == nullptr || !found) {
            _inZone.RemoveAt(i);
            continue;
        }
        _stayed.push_back(collider);
        ++i;
    }
    // The zone is in order of entry, not of address, so this list must be sorted before
    // lower_bound can search it.
    std::sort(_stayed.begin(), _stayed.end(), std::less<>());
    // In the check's order (the order the colliders were made), so runs repeat exactly; a duplicate hit
    // comes in once.
    for (engine::Collider* hit : hits) {
        const auto at = std::lower_bound(_stayed.begin(), _stayed.end(), hit, std::less<>());
        if (at != _stayed.end() && *at == hit) continue;
        // Inserting at the found position keeps the list sorted, so the same collider later in the
        // hits is recognised and skipped.
        _stayed.insert(at, hit);
        _inZone.Add(hit);
    }
}

// ---------------------------------------------------------------- trigger zone

TotemTriggerCollidersProximityZone::~TotemTriggerCollidersProximityZone() { BattleLifetimeObject::Dispose(); }

void TotemTriggerCollidersProximityZone::OnJoined(engine::rx::CompositeDisposable& disposables) {
    _inZone.Clear();
    disposables.Add(_owner->ObserveEnter().Subscribe([this](const engine::Handle<engine::Collider>& collider) {
        // A collider already listed is not added again, so one exit is enough to take it out.
        if (collider.Get() != nullptr && !_inZone.Contains(collider)) _inZone.Add(collider);
    }));
    disposables.Add(_owner->ObserveExit().Subscribe(
        [this](const engine::Handle<engine::Collider>& collider) { (void)_inZone.Remove(collider); }));
    disposables.Add(engine::rx::Disposable::Create([this] {
        _owner->SetTriggerEnabled(false);
        _inZone.Clear();
    }));
    // Last, after the subscriptions: switching the trigger on makes it report the units already
    // standing in it, and with no listener yet those enters would be lost.
    _owner->SetTriggerEnabled(true);
}

// ---------------------------------------------------------------- units filter

TotemUnitsFilterProximityZone::TotemUnitsFilterProximityZone(
    std::shared_ptr<const ITotemData> data, std::shared_ptr<IProximityZone<engine::Collider>> collidersProximityZone)
    : _data(std::move(data)), _collidersProximityZone(std::move(collidersProximityZone)) {}

TotemUnitsFilterProximityZone::~TotemUnitsFilterProximityZone() { BattleLifetimeObject::Dispose(); }

void TotemUnitsFilterProximityZone::OnJoined(engine::rx::CompositeDisposable& disposables) {
    // Whatever a previous battle left (a colliders zone that was not emptied after this one stopped
    // listening) would be taken by the effects at once.
    if (_inZone.Count() > 0 || !_collidersToUnits.empty()) Reset();
    const auto& colliders = _collidersProximityZone->InZone();
    disposables.Add(colliders.ObserveAdd().Subscribe(
        [this](const engine::rx::CollectionAddEvent<engine::Handle<engine::Collider>>& e) { OnColliderAdded(e.Value); }));
    disposables.Add(colliders.ObserveRemove().Subscribe(
        [this](const engine::rx::CollectionRemoveEvent<engine::Handle<engine::Collider>>& e) {
            OnColliderRemoved(e.Value);
        }));
    disposables.Add(colliders.ObserveReset().Subscribe([this](engine::rx::Unit) { Reset(); }));
}

void TotemUnitsFilterProximityZone::OnColliderAdded(const engine::Handle<engine::Collider>& collider) {
    engine::Collider* c = collider.Get();
    if (c == nullptr) return;
    // The unit is looked for on the collider's own object.
    Unit* unit = c->GetGameObject().GetComponent<Unit>();
    if (unit == nullptr) return;
    // The side is read once, on entry. A unit whose isPlayer changes while it stands in the zone
    // is not filtered again until it leaves and comes back.
    const TotemTargets side = unit->isPlayer ? TotemTargets::Ally : TotemTargets::Hostile;
    if (!HasTarget(_data->Targets(), side)) return;
    const bool mapped = std::any_of(_collidersToUnits.begin(), _collidersToUnits.end(),
                                    [c](const auto& entry) { return entry.first.Get() == c; });
    if (mapped) return;
    _collidersToUnits.emplace_back(c, unit);
    // A unit with a second collider in the zone stands in it once.
    if (!_inZone.Contains(unit)) _inZone.Add(unit);
}

void TotemUnitsFilterProximityZone::OnColliderRemoved(const engine::Handle<engine::Collider>& collider) {
    // The pair is found by its handle, without asking the collider for its unit, since the
    // collider may be destroyed by now. One that the filter turned down has no pair and ends here.
    const auto found = std::find_if(_collidersToUnits.begin(), _collidersToUnits.end(),
                                    [&collider](const auto& entry) { return entry.first == collider; });
    if (found == _collidersToUnits.end()) return;
    // Copied out, because erase invalidates the iterator. For a unit with colliders A and B, the
    // exit of A finds B still mapped and the unit stays; the exit of B takes it out.
    const engine::Handle<Unit> unit = found->second;
    _collidersToUnits.erase(found);
    const bool stillMapped = std::any_of(_collidersToUnits.begin(), _collidersToUnits.end(),
                                         [&unit](const auto& entry) { return entry.second == unit; });
    if (!stillMapped) (void)_inZone.Remove(unit);
}

void TotemUnitsFilterProximityZone::Reset() {
    // Both go together: a pair left behind would make OnColliderAdded take its collider as already
    // mapped and keep the unit out.
    _collidersToUnits.clear();
    _inZone.Clear();
}
