#pragma once
// What a totem does to the units in its zone. The buff totem gives each unit its buff while the unit
// stays and, when the definition's duration is finite, for that long after the unit leaves. The
// resurrection totem saves each unit in its zone from its first death: the unit is healed back to full,
// marked with the buff, and dies for good when the definition's duration has passed.

#include <memory>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/di/Inject.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "game/battle/BattleLifetimeObject.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"
#include "game/units/totems/TotemData.h"
#include "game/units/totems/TotemProximityZones.h"

class Unit;

class BuffTotem final : public BattleLifetimeObject {
public:
    using Interfaces = std::tuple<IHandleUnitJoinedBattle, IHandleUnitLeftBattle>;
    using Dependencies = std::tuple<ITotemData, engine::di::InjectOptional<IBuffsDispatcher>, IProximityZone<Unit>>;

    // Without a dispatcher it logs one error and gives nothing.
    BuffTotem(std::shared_ptr<const ITotemData> data, std::shared_ptr<IBuffsDispatcher> buffsDispatcher,
              std::shared_ptr<IProximityZone<Unit>> proximityZone);
    ~BuffTotem() override;

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override;

private:
    std::shared_ptr<const ITotemData> _data;
    std::shared_ptr<IBuffsDispatcher> _buffsDispatcher;
    std::shared_ptr<IProximityZone<Unit>> _proximityZone;
};

class ResurrectionTotem final : public BattleLifetimeObject {
public:
    using Interfaces = std::tuple<IHandleUnitJoinedBattle, IHandleUnitLeftBattle>;
    using Dependencies = std::tuple<ITotemData, IProximityZone<Unit>, engine::di::InjectOptional<IBuffsDispatcher>,
                                    engine::di::InjectOptional<IDelayedDeathDispatcher>>;

    // Without either dispatcher it logs one error and saves no one.
    ResurrectionTotem(std::shared_ptr<const ITotemData> data, std::shared_ptr<IProximityZone<Unit>> proximityZone,
                      std::shared_ptr<IBuffsDispatcher> buffsDispatcher,
                      std::shared_ptr<IDelayedDeathDispatcher> deathDispatcher);
    ~ResurrectionTotem() override;

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override;

private:
    std::shared_ptr<const ITotemData> _data;
    std::shared_ptr<IProximityZone<Unit>> _proximityZone;
    std::shared_ptr<IBuffsDispatcher> _buffsDispatcher;
    std::shared_ptr<IDelayedDeathDispatcher> _deathDispatcher;
};
