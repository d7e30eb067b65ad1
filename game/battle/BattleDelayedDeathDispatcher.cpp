/*
 * Kills units whose scheduled time has passed, as long as the battle they were scheduled in still
 * runs. Initialize copies the manager's battle flag and subscribes to its changes; Add then
 * accepts deaths only while that flag is up, and Tick carries them out. Losing the flag empties
 * the list, so nothing carries over into the next battle. Units are held by handle because they
 * may be destroyed while they wait.
 */
#include "game/battle/BattleDelayedDeathDispatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/di/Container.h"
#include "game/battle/BattleManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/units/Unit.h"

namespace {

constexpr std::string_view kTag = "BattleDelayedDeathDispatcher";

}  // namespace

BattleDelayedDeathDispatcher::BattleDelayedDeathDispatcher(BattleManager* battleManager)
    : _battleManager(battleManager != nullptr ? battleManager : MasterManager::BattleManager()) {}

BattleDelayedDeathDispatcher::~BattleDelayedDeathDispatcher() { Dispose(); }

void BattleDelayedDeathDispatcher::Initialize() {
    // A subscription number of 0 or more means already subscribed, so a second call does not add a
    // second listener.
    if (_subscription >= 0) return;
    BattleManager* battle = _battleManager.Get();
    if (battle == nullptr) {
        Logger::DebugLogError(kTag, "No battle manager: no delayed death will ever fall due");
        return;
    }
    // The event reports changes only from now on, so a battle that is already running must be
    // picked up by hand.
    ApplyBattleFlag(battle->BattleInProgress());
    _subscription = battle->BattleInProgressChangedEvent.Add([this](bool inProgress) { ApplyBattleFlag(inProgress); });
}

void BattleDelayedDeathDispatcher::Dispose() {
    if (_subscription < 0) return;
    if (BattleManager* battle = _battleManager.Get()) battle->BattleInProgressChangedEvent.Remove(_subscription);
    _subscription = -1;
}

void BattleDelayedDeathDispatcher::ApplyBattleFlag(bool isBattle) {
    // The manager may announce the same value twice; a repeat must not count as a change.
    if (isBattle == _isBattle) return;
    _isBattle = isBattle;
    if (!isBattle) _deathList.clear();
}

bool BattleDelayedDeathDispatcher::Add(Unit& unit, Duration duration) {
    if (!_isBattle) return false;
    // The first schedule stands: a second Add for the same unit neither extends nor shortens its
    // time.
    if (HasPendingDeath(unit)) return false;
    _deathList.emplace_back(&unit, duration.ToTimerInfo(engine::Time::TimeSinceStart()));
    return true;
}

bool BattleDelayedDeathDispatcher::HasPendingDeath(const Unit& unit) const {
    return std::any_of(_deathList.begin(), _deathList.end(),
                       [&unit](const auto& entry) { return entry.first.Get() == &unit; });
}

void BattleDelayedDeathDispatcher::Tick() {
    if (!_isBattle) return;
    std::erase_if(_deathList, [](const auto& entry) {
        const Unit* unit = entry.first.Get();
        return unit == nullptr || unit->Dead;
    });
    const float now = engine::Time::TimeSinceStart();
    // The due units are gathered before any is killed, because a death can change the death list
    // and would break a loop running over it.
    _due.clear();
    for (const auto& [unit, timer] : _deathList) {
        if (now > timer.EndTime) _due.push_back(unit);
    }
    for (const engine::Handle<Unit>& handle : _due) {
        Unit* unit = handle.Get();
        // An earlier death in this same loop may have killed or destroyed this unit too.
        if (unit == nullptr || unit->Dead) continue;
        Logger::DebugLog(kTag, "Unit " + unit->GetGameObject().Name() + " died from delayed death");
        // The entry stays while the unit dies, so that a resurrection asked by this death refuses.
        unit->DieImmedietly();
        if (!_isBattle) return;  // that death ended the battle, which dropped every entry
        std::erase_if(_deathList, [&handle](const auto& entry) { return entry.first == handle; });
    }
}

BattleDispatchersInstaller::BattleDispatchersInstaller(BattleManager* battleManager) : _battleManager(battleManager) {}

void BattleDispatchersInstaller::InstallBindings(engine::di::Container& container) {
    BattleManager* battle = _battleManager.Get();
    container.BindInterfacesTo<BattleDelayedDeathDispatcher>().WithArguments(battle).AsSingle();
}
