#include "game/battle/BattleManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "game/battle/BattleEventLog.h"
#include "game/core/MasterManager.h"
#include "game/progression/MissionManager.h"
#include "game/units/Unit.h"

void BattleManager::StartBattle() {
    if (PlayerArmySize() == 0) return;
    Record("StartBattle");
    _ended = false;
    _outcome.reset();
    _physicsSteps = 0;
    _startTime = engine::Time::TimeSinceStartPrecise();
    if (eventLog != nullptr) eventLog->SetStep(0);
    SetBattleInProgress(true);
    for (Unit* unit : _drive.GetFriendlies(false)) unit->Activate();
    for (Unit* unit : _drive.GetFriendlies(true)) unit->Activate();
}

void BattleManager::EndBattle(bool surrender, InstantWinType winType) {
    ::MissionManager* missions = missionManager.Get();
    if (missions == nullptr) missions = MasterManager::MissionManager();
    if (missions != nullptr) missions->Save();
    if (!_battleInProgress || _ended) return;
    _ended = true;
    const bool won = winType == InstantWinType::PLAYER_WIN ||
                     (winType == InstantWinType::CALCULATE_WINNER && EnemyArmySize() == 0);
    Record(won ? "EndBattle won" : "EndBattle lost");
    _outcome = Outcome{won, surrender,
                       static_cast<float>(engine::Time::TimeSinceStartPrecise() - _startTime), _physicsSteps};
    if (eventLog != nullptr) eventLog->AddBattleEnd(won);
    // The winners celebrate from the last to the first, then the battle is over.
    std::vector<Unit*> winners = _drive.GetFriendlies(won);
    for (auto it = winners.rbegin(); it != winners.rend(); ++it) {
        (*it)->TriggerCelebration();
        (*it)->Deactivate();
    }
    SetBattleInProgress(false);
}

void BattleManager::GiveUp() {
    std::vector<Unit*> players = _drive.GetFriendlies(true);
    for (auto it = players.rbegin(); it != players.rend(); ++it) (*it)->DieImmedietly();
    EndBattle(true, InstantWinType::CALCULATE_WINNER);
}

void BattleManager::Update() {
    if (_battleInProgress) _drive.FrameUpdate();
}

void BattleManager::FixedUpdate() {
    if (!_battleInProgress) return;
    ++_physicsSteps;
    if (eventLog != nullptr) eventLog->SetStep(_physicsSteps);
    _drive.PhysicsStep();
    // The last units of both sides can fall in one frame (two shots that cross, two blows on the same
    // animation frame); then no unit is left to find no target, and the battle would never end.
    if (PlayerArmySize() == 0 && EnemyArmySize() == 0) EndBattle(false, InstantWinType::CALCULATE_WINNER);
}

// --- added for timed, charge and burrowing perks ---

std::pair<float, float> BattleManager::GetEnemyArmyXBounds(bool isPlayer) const {
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    for (const Unit* unit : _drive.GetFriendlies(!isPlayer)) {
        const float x = unit->Position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    return {minX, maxX};
}

engine::Vector3 BattleManager::GetPointBehindEnemyArmy(bool isPlayer, float distanceBehind) const {
    float edge = 0.0f;
    for (const Unit* unit : _drive.GetFriendlies(!isPlayer)) {
        const float z = unit->Position().z;
        const float extent = unit->AnimalExtents().z;
        edge = isPlayer ? std::max(edge, z + extent) : std::min(edge, z - extent);
    }
    const auto [minX, maxX] = GetEnemyArmyXBounds(isPlayer);
    return {(minX + maxX) * 0.5f, 0.0f, isPlayer ? edge + distanceBehind : edge - distanceBehind};
}

// --- added for army ---
#include "game/battle/UnitPrefabContainer.h"

UnitPrefabContainer* BattleManager::GetFromCurrent(int armyID) const {
    for (Unit* unit : _drive.GetFriendlies(true)) {
        UnitPrefabContainer* squad = unit != nullptr ? unit->PrefabContainer() : nullptr;
        if (squad != nullptr && squad->ArmyID() == armyID) return squad;
    }
    return nullptr;
}
