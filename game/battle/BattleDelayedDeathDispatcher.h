#pragma once
// Deaths that fall due a set time after they were scheduled, during the current battle only: a revived
// unit's limited second life. The battle scene's container initialises the dispatcher once and ticks it
// every frame; the end of a battle drops every pending death.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/di/Installer.h"
#include "engine/core/di/Lifecycle.h"
#include "game/units/buffs/Duration.h"
#include "game/units/buffs/TimerInfo.h"

class BattleManager;
class Unit;

class IDelayedDeathDispatcher {
public:
    virtual ~IDelayedDeathDispatcher() = default;
    // True when the death was scheduled: a battle runs and the unit has no death pending yet.
    virtual bool Add(Unit& unit, Duration duration) = 0;
    // True from Add until the death has been carried out (or dropped); a revival must not cancel it.
    [[nodiscard]] virtual bool HasPendingDeath(const Unit& unit) const = 0;
};

class BattleDelayedDeathDispatcher final : public IDelayedDeathDispatcher,
                                           public engine::di::IInitializable,
                                           public engine::di::ITickable,
                                           public engine::di::IDisposableService {
public:
    using Interfaces = std::tuple<IDelayedDeathDispatcher>;

    // Follows the given battle manager, or the registry's when none is given.
    explicit BattleDelayedDeathDispatcher(BattleManager* battleManager = nullptr);
    ~BattleDelayedDeathDispatcher() override;

    bool Add(Unit& unit, Duration duration) override;
    [[nodiscard]] bool HasPendingDeath(const Unit& unit) const override;
    // Takes the battle flag as it is now and follows its changes.
    void Initialize() override;
    // While a battle runs: drops the entries of units already dead, and kills the units whose time is past.
    void Tick() override;
    void Dispose() override;

    [[nodiscard]] int PendingCount() const { return static_cast<int>(_deathList.size()); }

private:
    void ApplyBattleFlag(bool isBattle);

    std::vector<std::pair<engine::Handle<Unit>, TimerInfo>> _deathList;
    std::vector<engine::Handle<Unit>> _due;  // reused every tick
    bool _isBattle = false;
    engine::Handle<BattleManager> _battleManager;
    int _subscription = -1;
};

// The battle scene's dispatchers: the delayed deaths, one instance behind its interfaces.
class BattleDispatchersInstaller final : public engine::di::IInstaller {
public:
    explicit BattleDispatchersInstaller(BattleManager* battleManager = nullptr);
    void InstallBindings(engine::di::Container& container) override;

private:
    engine::Handle<BattleManager> _battleManager;
};
