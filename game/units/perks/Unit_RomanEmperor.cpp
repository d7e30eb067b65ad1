/*
 * Chooses whom a shooter aims at and adds a shout before shots at flying units. FindTarget
 * replaces the usual choice once the perk rank is reached, and Attack then looks at the type of
 * the chosen target to decide between the plain shot and UseSpecial, which shouts and shoots.
 */
#include "game/units/perks/Unit_RomanEmperor.h"

#include "game/battle/BattleManager.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_RomanEmperor::OnDisable() {
    Animal_Ranged::OnDisable();
    if (engine::GameObject* design = designContainer.Get()) design->GetTransform().localPosition = engine::Vector3::Zero();
}

void Unit_RomanEmperor::UseSpecial() {
    Animal_Ranged::UseSpecial();
    if (IPooledEffects* effects = Environment().effects.get()) {
        if (engine::GameObject* shout = effects->EmitFX(FXTypes::Shout, Position())) {
            shout->GetTransform().SetRotation(GetTransform().Rotation());
        }
    }
    // The base's Attack is named outright: this class's own would find the same flying target and
    // call UseSpecial again without end.
    Animal_Ranged::Attack();
}

Unit* Unit_RomanEmperor::FindTarget() {
    if (Rank() < rankPerkUnlockedAt) return Animal_Ranged::FindTarget();
    const BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return nullptr;
    // The nearest enemy it may target; only when none may be targeted, the nearest of all (as the usual
    // choice does). Taking a nearer untargetable enemy would drop it again every step and never shoot.
    Unit* nearest = nullptr;
    float nearestDistance = 0.0f;
    bool nearestTargetable = false;
    const engine::Vector3 at = Position();
    for (Unit* enemy : battle->EnemiesView(isPlayer)) {
        if (enemy == nullptr) continue;
        const bool targetable = enemy->Targetable();
        const float distance = engine::Vector3::Distance(enemy->Position(), at);
        // With an untargetable enemy at 2 and targetable ones at 6 and 4, in that order, the
        // choice goes 2, 6, 4. The strict comparison keeps the earlier of two equals.
        const bool better = nearest == nullptr || (targetable && !nearestTargetable) ||
                            (targetable == nearestTargetable && distance < nearestDistance);
        if (better) {
            nearest = enemy;
            nearestDistance = distance;
            nearestTargetable = targetable;
        }
    }
    // Stays null when the enemy army is empty.
    return nearest;
}

void Unit_RomanEmperor::Attack() {
    const Unit* target = TargetAnimal();
    if (CanUsePerk() && target != nullptr && target->AnimalType == UnitTypes::Flying) {
        UseSpecial();
        PlayPerkAudio();
        return;
    }
    Animal_Ranged::Attack();
}

void Unit_RomanEmperor::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_RomanEmperor");
    read.PerkAudio(*this);
}
