#include "game/units/Unit.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "engine/core/navigation/Navigation.h"
#include "game/battle/BattleDrive.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"

namespace {

float DistanceBetween(const Unit& a, const Unit& b) { return engine::Vector3::Distance(a.Position(), b.Position()); }

bool IsUsable(const Unit* target) {
    return target != nullptr && target->GetGameObject().ActiveInHierarchy() && target->Targetable();
}

// The target search over the enemies as read for one seeker. A is better than b, in this order: a
// targetable one; for a melee seeker outside the first-run cutscene, a ground unit over a flying one; the
// strictly nearer one. Each pass takes the best enemy left; one in attack range is kept as the baseline
// for the next pass, one that stands on the navigation area is the target, any other is left out of the
// later passes. When no pass finds one, the last baseline is the target.
struct TargetSearch {
    const Unit& seeker;
    const std::vector<Unit*>& enemies;
    const std::vector<Unit::TargetCandidate>& candidates;
    bool groundFirst;

    [[nodiscard]] bool Better(int a, int b) const {
        const Unit::TargetCandidate& ca = candidates[static_cast<std::size_t>(a)];
        const Unit::TargetCandidate& cb = candidates[static_cast<std::size_t>(b)];
        if (ca.targetable != cb.targetable) return ca.targetable;
        if (groundFirst && ca.flies != cb.flies) return !ca.flies;
        return ca.distance < cb.distance;
    }

    // With stopInRange, a best enemy in attack range ends the search at once: under a strict weak order
    // no enemy beats it, so every later pass would find it again, in range again, and it would be the
    // last baseline.
    [[nodiscard]] int Pick(bool stopInRange) const {
        const int count = static_cast<int>(enemies.size());
        const int passes = std::min(count, Unit::findTargetMaxChecks);
        int baselineIndex = 0;
        int rememberedIndex = 0;
        std::array<int, Unit::findTargetMaxChecks> excluded{};
        int excludedCount = 0;
        for (int pass = 0; pass < passes; ++pass) {
            int bestIndex = baselineIndex;
            for (int i = 0; i < count; ++i) {
                if (pass > 0 && std::find(excluded.begin(), excluded.begin() + excludedCount, i) !=
                                    excluded.begin() + excludedCount) {
                    continue;
                }
                if (i != bestIndex && Better(i, bestIndex)) {
                    bestIndex = i;
                    rememberedIndex = i;
                }
            }
            const Unit& best = *enemies[static_cast<std::size_t>(bestIndex)];
            if (seeker.IsInAttackRange(best)) {
                baselineIndex = bestIndex;
                if (stopInRange) break;
                continue;
            }
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(best.Position(), hit, best.AnimalRadius + seeker.AnimalRadius)) {
                return bestIndex;
            }
            excluded[static_cast<std::size_t>(excludedCount++)] = rememberedIndex;
        }
        return baselineIndex;
    }
};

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

    // What is compared is read once per enemy: nothing in the search changes it.
    const engine::Vector3 own = Position();
    _targetScratch.resize(enemies.size());
    bool comparable = true;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Unit& enemy = *enemies[i];
        const float distance = engine::Vector3::Distance(own, enemy.Position());
        comparable = comparable && !std::isnan(distance);
        _targetScratch[i] = {distance, enemy.Targetable(), enemy.AnimalType == UnitTypes::Flying};
    }
    const bool groundFirst = AnimalType == UnitTypes::Meelee && !Environment().InFTUECutscene();
    const TargetSearch search{*this, enemies, _targetScratch, groundFirst};
    // Without a NaN distance the order is a strict weak one, and a best enemy in range ends the search.
    const int chosenIndex = search.Pick(comparable);
    assert(!comparable || chosenIndex == search.Pick(false));
    Unit* chosen = enemies[static_cast<std::size_t>(chosenIndex)];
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
