#include "game/battle/BattleDelayedDeathDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/BattleManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/units/Unit.h"

BattleDelayedDeathDispatcher::BattleDelayedDeathDispatcher(BattleManager* battle) : _battle(battle) {}

BattleDelayedDeathDispatcher::~BattleDelayedDeathDispatcher() { BattleDelayedDeathDispatcher::Dispose(); }

void BattleDelayedDeathDispatcher::Initialize() {
    if (_battle.Get() == nullptr) _battle = MasterManager::BattleManager();
    BattleManager* battle = _battle.Get();
    if (battle == nullptr) {
        Logger::DebugLogWarning(*this, "No battle manager: no delayed death will be scheduled.");
        return;
    }
    ApplyBattleFlag(battle->BattleInProgress());
    if (_handler == 0) {
        _handler = battle->BattleInProgressChangedEvent.Add([this](bool value) { ApplyBattleFlag(value); });
    }
}

void BattleDelayedDeathDispatcher::Dispose() {
    if (BattleManager* battle = _battle.Get(); battle != nullptr && _handler != 0) {
        battle->BattleInProgressChangedEvent.Remove(_handler);
    }
    _handler = 0;
    _deathList.clear();
}

void BattleDelayedDeathDispatcher::ApplyBattleFlag(bool value) {
    if (value == _isBattle) return;
    _isBattle = value;
    if (!value) _deathList.clear();
}

bool BattleDelayedDeathDispatcher::Add(Unit& unit, Duration duration) {
    if (!_isBattle) return false;
    const bool pending = std::any_of(_deathList.begin(), _deathList.end(),
                                     [&](const auto& entry) { return entry.first.Get() == &unit; });
    if (pending) return false;
    _deathList.emplace_back(&unit, duration.ToTimerInfo(engine::Time::TimeSinceStart()));
    return true;
}

void BattleDelayedDeathDispatcher::Tick() {
    if (!_isBattle) return;
    const float now = engine::Time::TimeSinceStart();
    // By index: a death can schedule another (a revival) or end the battle, which empties the list.
    for (std::size_t i = 0; i < _deathList.size();) {
        Unit* unit = _deathList[i].first.Get();
        if (unit == nullptr || unit->Dead) {
            _deathList.erase(_deathList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (now > _deathList[i].second.EndTime) {
            _deathList.erase(_deathList.begin() + static_cast<std::ptrdiff_t>(i));
            Logger::DebugLog(*this, "Unit " + unit->GetGameObject().Name() + " died from delayed death");
            unit->DieImmedietly();
            continue;
        }
        ++i;
    }
}
