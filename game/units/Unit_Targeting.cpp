#include "game/units/Unit.h"

#include <algorithm>

#include "engine/core/navigation/Navigation.h"
#include "game/battle/BattleDrive.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"

namespace {

float DistanceBetween(const Unit& a, const Unit& b) { return engine::Vector3::Distance(a.Position(), b.Position()); }

bool IsUsable(const Unit* target) {
    return target != nullptr && target->GetGameObject().ActiveInHierarchy() && target->Targetable();
}

}  // namespace

void Unit::CheckForTarget() {
    if (!IsUsable(targetAnimal.Get())) GetTarget();
}

void Unit::GetTarget() {
    SetTargetAnimal(FindTarget());
    TryResetPath();
    if (targetAnimal.Get() != nullptr || isMenuAnimal()) return;
    if (BattleManager* battle = Environment().BattleManager()) {
        battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
    }
    SetCurrentState(AnimalStates::Idle);
}

void Unit::SetTargetAnimal(Unit* unit) {
    targetAnimal = unit;
    if (unit != nullptr) targetAttackRange = AnimalRadius + attackRange + unit->AnimalRadius;
}

bool Unit::IsInAttackRange(const Unit& enemy) const {
    return DistanceBetween(*this, enemy) <= AnimalRadius + attackRange + enemy.AnimalRadius;
}

void Unit::UpdateTargetPosition() {
    if (const Unit* target = targetAnimal.Get()) targetPosition = target->Position();
}

bool Unit::IsBetterTarget(const Unit& a, const Unit& b) const {
    if (a.Targetable() != b.Targetable()) return a.Targetable();
    if (AnimalType == UnitTypes::Meelee && !Environment().InFTUECutscene() && a.AnimalType != b.AnimalType) {
        const bool aFlies = a.AnimalType == UnitTypes::Flying;
        const bool bFlies = b.AnimalType == UnitTypes::Flying;
        if (aFlies != bFlies) return !aFlies;
    }
    return DistanceBetween(*this, a) < DistanceBetween(*this, b);
}

Unit* Unit::FindTarget() {
    if (isMenuAnimal()) return nullptr;
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return nullptr;
    battle->GetEnemies(isPlayer, _enemyScratch);
    const std::vector<Unit*>& enemies = _enemyScratch;
    if (enemies.empty()) return nullptr;

    const int passes = std::min(static_cast<int>(enemies.size()), findTargetMaxChecks);
    Unit* baseline = enemies.front();
    std::vector<int> excluded;
    Unit* chosen = nullptr;
    for (int pass = 0; pass < passes && chosen == nullptr; ++pass) {
        Unit* best = baseline;
        int bestIndex = 0;
        for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
            if (pass > 0 && std::find(excluded.begin(), excluded.end(), i) != excluded.end()) continue;
            Unit* candidate = enemies[static_cast<std::size_t>(i)];
            if (candidate != best && IsBetterTarget(*candidate, *best)) {
                best = candidate;
                bestIndex = i;
            }
        }
        if (IsInAttackRange(*best)) {
            baseline = best;
            continue;
        }
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(best->Position(), hit, best->AnimalRadius + AnimalRadius)) {
            chosen = best;
            break;
        }
        excluded.push_back(bestIndex);
    }
    if (chosen == nullptr) chosen = baseline;
    // In the first-run cutscene an enemy's chosen target is made targetable.
    if (!isPlayer && Environment().InFTUECutscene() && !chosen->Targetable()) chosen->SetTargetable(true);
    return chosen;
}

void Unit::CheckIfAnyEnemyIsInRange() {
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return;
    battle->GetEnemies(isPlayer, _enemyScratch);
    for (Unit* enemy : _enemyScratch) {
        if (enemy->Targetable() && IsInAttackRange(*enemy)) {
            SetTargetAnimal(enemy);
            return;
        }
    }
}

void Unit::ActCycled() {
    if (currentState == AnimalStates::Moving) CheckIfAnyEnemyIsInRange();
    UpdateTargetPosition();
    if (currentState == AnimalStates::Moving || (currentState == AnimalStates::Attacking && !IsBoss())) Move();
}
