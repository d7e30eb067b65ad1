#include "game/units/Unit.h"

#include <algorithm>
#include <array>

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

Unit* Unit::FindTarget() {
    if (isMenuAnimal()) return nullptr;
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return nullptr;
    const std::vector<Unit*>& enemies = battle->EnemiesView(isPlayer);
    if (enemies.empty()) return nullptr;

    // A is better than b, in this order: a targetable one; for a melee seeker outside the first-run
    // cutscene, a ground unit over a flying one; the strictly nearer one. What is compared is read
    // once per enemy: nothing in the search changes it.
    const engine::Vector3 own = Position();
    _targetScratch.resize(enemies.size());
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Unit& enemy = *enemies[i];
        _targetScratch[i] = {engine::Vector3::Distance(own, enemy.Position()), enemy.Targetable(),
                             enemy.AnimalType == UnitTypes::Flying};
    }
    const bool groundFirst = AnimalType == UnitTypes::Meelee && !Environment().InFTUECutscene();
    const auto better = [&](int a, int b) {
        const TargetCandidate& ca = _targetScratch[static_cast<std::size_t>(a)];
        const TargetCandidate& cb = _targetScratch[static_cast<std::size_t>(b)];
        if (ca.targetable != cb.targetable) return ca.targetable;
        if (groundFirst && ca.flies != cb.flies) return !ca.flies;
        return ca.distance < cb.distance;
    };

    const int passes = std::min(static_cast<int>(enemies.size()), findTargetMaxChecks);
    int baselineIndex = 0;
    int rememberedIndex = 0;
    std::array<int, findTargetMaxChecks> excluded{};
    int excludedCount = 0;
    Unit* chosen = nullptr;
    for (int pass = 0; pass < passes && chosen == nullptr; ++pass) {
        int bestIndex = baselineIndex;
        for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
            if (pass > 0 && std::find(excluded.begin(), excluded.begin() + excludedCount, i) !=
                                excluded.begin() + excludedCount) {
                continue;
            }
            if (i != bestIndex && better(i, bestIndex)) {
                bestIndex = i;
                rememberedIndex = i;
            }
        }
        Unit* best = enemies[static_cast<std::size_t>(bestIndex)];
        if (IsInAttackRange(*best)) {
            baselineIndex = bestIndex;
            continue;
        }
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(best->Position(), hit, best->AnimalRadius + AnimalRadius)) {
            chosen = best;
            break;
        }
        excluded[static_cast<std::size_t>(excludedCount++)] = rememberedIndex;
    }
    if (chosen == nullptr) chosen = enemies[static_cast<std::size_t>(baselineIndex)];
    // In the first-run cutscene an enemy's chosen target is made targetable.
    if (!isPlayer && Environment().InFTUECutscene() && !chosen->Targetable()) chosen->SetTargetable(true);
    return chosen;
}

void Unit::CheckIfAnyEnemyIsInRange() {
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return;
    for (Unit* enemy : battle->EnemiesView(isPlayer)) {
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
