#pragma once
// Kills units after a delay of game time during the current battle (a revived unit's limited second life).
// Outside a battle it schedules nothing, and the end of a battle drops every pending death, so none
// outlives its battle.

#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/di/Lifecycle.h"
#include "game/units/buffs/Duration.h"
#include "game/units/buffs/TimerInfo.h"

class BattleManager;
class Unit;

class IDelayedDeathDispatcher {
public:
    virtual ~IDelayedDeathDispatcher() = default;
    // True when the death was scheduled: false outside a battle and for a unit already scheduled.
    virtual bool Add(Unit& unit, Duration duration) = 0;
};

class BattleDelayedDeathDispatcher final : public IDelayedDeathDispatcher,
                                           public engine::di::IInitializable,
                                           public engine::di::ITickable,
                                           public engine::di::IDisposableService {
public:
    using Interfaces = std::tuple<IDelayedDeathDispatcher>;

    // Follows the given battle manager's flag, else the registry's.
    explicit BattleDelayedDeathDispatcher(BattleManager* battle = nullptr);
    ~BattleDelayedDeathDispatcher() override;
    BattleDelayedDeathDispatcher(const BattleDelayedDeathDispatcher&) = delete;
    BattleDelayedDeathDispatcher& operator=(const BattleDelayedDeathDispatcher&) = delete;

    // Takes the battle flag as it is and follows its changes.
    void Initialize() override;
    // Every frame of a battle: drops the entries of units already dead and kills those whose time is past.
    void Tick() override;
    void Dispose() override;

    bool Add(Unit& unit, Duration duration) override;

    [[nodiscard]] int PendingCount() const { return static_cast<int>(_deathList.size()); }

private:
    void ApplyBattleFlag(bool value);

    engine::Handle<BattleManager> _battle;
    int _handler = 0;
    std::vector<std::pair<engine::Handle<Unit>, TimerInfo>> _deathList;
    bool _isBattle = false;
};
