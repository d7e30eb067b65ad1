#include "game/units/perks/Unit_LanceKnight.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/core/animation/Animator.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSupport.h"

void Unit_LanceKnight::Awake() {
    HorseKickFX = MakePerkEffect(*this, "HorseKickFX", {0.0f, 0.5f, -0.5f});
    Unit::Awake();
}

void Unit_LanceKnight::ReadPerkValues(const engine::Json& values) {
    // The template's facing rule has just been copied; the perk widens it per battle.
    _templateAttacksAnyFacing = canAttackAnyFacing;
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_LanceKnight::Activate() {
    Unit::Activate();
    // Set from the template each time, so a pooled knight that may no longer use its perk (a boss, an enemy
    // below its perk rank) does not keep the widened rule.
    canAttackAnyFacing = _templateAttacksAnyFacing || CanUsePerk();
}

void Unit_LanceKnight::StartAttack() {
    if (!CanUsePerk()) {
        Unit::StartAttack();
        return;
    }
    if (const BattleManager* battle = Environment().BattleManager()) {
        const engine::Vector3 forward = GetTransform().Forward();
        const engine::Vector3 at = Position();
        for (Unit* enemy : battle->EnemiesView(isPlayer)) {
            // The direction from the enemy to the knight along its facing: the enemy stands behind.
            if (AngleBetween(forward, at - enemy->Position()) <= attackAngle) {
                opposingAnimal = enemy;
                break;
            }
        }
    }
    engine::Animator* animator = animalAnimator.Get();
    if (animator == nullptr) return;
    animator->SetTrigger(opposingAnimal ? PerkHash : AttackHash);
}

void Unit_LanceKnight::TriggerPerkEvent() {
    if (Unit* target = TargetAnimal()) target->Damage(GetModifiedAttackDamage(), this, UnitTypes::Meelee);
    if (Unit* behind = opposingAnimal.Get()) behind->Damage(GetModifiedAttackDamage(), this, UnitTypes::Meelee);
    opposingAnimal = nullptr;
    RestartEffect(HorseKickFX);
    PlayPerkAudio();
}

void Unit_LanceKnight::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(HorseKickFX, false);
}
