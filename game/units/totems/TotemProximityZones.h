#pragma once
// The zones that find the units around a totem. A colliders zone follows the colliders within the
// totem's radius (by a sphere check every battle frame, or by the totem's trigger events); the units zone
// over it keeps the battle units of those colliders whose side the totem takes. Each zone starts on its
// totem joining a battle and is emptied when the totem leaves.

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/di/Inject.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/TriggerListener.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/Subject.h"
#include "game/units/UnitBattleKernel.h"
#include "game/battle/BattleLifetimeObject.h"
#include "game/units/totems/PhysicsSphereOverlapChecker.h"
#include "game/units/totems/TotemData.h"

class Unit;

template <typename T>
class IProximityZone {
public:
    virtual ~IProximityZone() = default;
    // What is in the zone now, in order of entry.
    [[nodiscard]] virtual const engine::rx::IReadOnlyReactiveCollection<engine::Handle<T>>& InZone() const = 0;
};

// The colliders within the radius around the position provider, checked every battle tick. Only the
// colliders that entered or left change the zone.
class TotemSphereCheckCollidersProximityZone final : public BattleLifetimeObject,
                                                     public IProximityZone<engine::Collider>,
                                                     public IHandleUnitTickBattle {
public:
    using Interfaces = std::tuple<IProximityZone<engine::Collider>, IHandleUnitJoinedBattle, IHandleUnitLeftBattle,
                                  IHandleUnitTickBattle>;

    TotemSphereCheckCollidersProximityZone(std::shared_ptr<const ITotemData> data,
                                           engine::Handle<engine::GameObject> positionProvider,
                                           std::shared_ptr<ISphereOverlapChecker> checker);
    ~TotemSphereCheckCollidersProximityZone() override;

    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<engine::Handle<engine::Collider>>& InZone()
        const override {
        return _inZone;
    }
    void OnBattleTick() override;

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override;

private:
    engine::rx::ReactiveCollection<engine::Handle<engine::Collider>> _inZone;
    // Reused every tick, sorted for lookups, so that a check allocates nothing once they have grown.
    std::vector<engine::Collider*> _frameBuffer;  // this check's hits
    std::vector<engine::Collider*> _stayed;       // the zone's colliders that are still in it, and the new ones
    std::shared_ptr<const ITotemData> _data;
    engine::Handle<engine::GameObject> _positionProvider;
    std::shared_ptr<ISphereOverlapChecker> _checker;
};

// Relays the trigger contacts of the totem's object, for the trigger zone.
class TotemTriggerRelay : public engine::ITriggerListener {
public:
    // The trigger is on only in battle, so that the units already standing in it when the battle starts
    // are reported as they enter then.
    virtual void SetTriggerEnabled(bool enabled) { (void)enabled; }
    void OnTriggerEnter(engine::Collider& other) override { _entered.OnNext(&other); }
    void OnTriggerExit(engine::Collider& other) override { _exited.OnNext(&other); }

    [[nodiscard]] engine::rx::Observable<engine::Handle<engine::Collider>> ObserveEnter() const {
        return _entered.AsObservable();
    }
    [[nodiscard]] engine::rx::Observable<engine::Handle<engine::Collider>> ObserveExit() const {
        return _exited.AsObservable();
    }

private:
    engine::rx::Subject<engine::Handle<engine::Collider>> _entered;
    engine::rx::Subject<engine::Handle<engine::Collider>> _exited;
};

// The colliders that the totem's trigger reports as entered and not yet left.
class TotemTriggerCollidersProximityZone final : public BattleLifetimeObject, public IProximityZone<engine::Collider> {
public:
    using Interfaces = std::tuple<IProximityZone<engine::Collider>, IHandleUnitJoinedBattle, IHandleUnitLeftBattle>;
    using Dependencies = std::tuple<TotemTriggerRelay>;

    explicit TotemTriggerCollidersProximityZone(std::shared_ptr<TotemTriggerRelay> owner) : _owner(std::move(owner)) {}
    ~TotemTriggerCollidersProximityZone() override;

    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<engine::Handle<engine::Collider>>& InZone()
        const override {
        return _inZone;
    }

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override;

private:
    engine::rx::ReactiveCollection<engine::Handle<engine::Collider>> _inZone;
    std::shared_ptr<TotemTriggerRelay> _owner;  // a component of the totem's object, which outlives its container
};

// The battle units of the colliders zone whose side the totem's definition takes; a collider without a
// battle unit is ignored. Colliders already in the colliders zone when the totem joins are not taken.
class TotemUnitsFilterProximityZone final : public BattleLifetimeObject, public IProximityZone<Unit> {
public:
    using Interfaces = std::tuple<IProximityZone<Unit>, IHandleUnitJoinedBattle, IHandleUnitLeftBattle>;
    using Dependencies = std::tuple<ITotemData, IProximityZone<engine::Collider>>;

    TotemUnitsFilterProximityZone(std::shared_ptr<const ITotemData> data,
                                  std::shared_ptr<IProximityZone<engine::Collider>> collidersProximityZone);
    ~TotemUnitsFilterProximityZone() override;

    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<engine::Handle<Unit>>& InZone() const override {
        return _inZone;
    }

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override;

private:
    void OnColliderAdded(const engine::Handle<engine::Collider>& collider);
    void OnColliderRemoved(const engine::Handle<engine::Collider>& collider);
    void Reset();

    engine::rx::ReactiveCollection<engine::Handle<Unit>> _inZone;
    std::shared_ptr<const ITotemData> _data;
    std::shared_ptr<IProximityZone<engine::Collider>> _collidersProximityZone;
    std::vector<std::pair<engine::Handle<engine::Collider>, engine::Handle<Unit>>> _collidersToUnits;
};
