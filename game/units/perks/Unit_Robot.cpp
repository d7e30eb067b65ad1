/*
 * Makes a melee attack count double when the unit and its target face roughly the same way.
 * StartAttack tests the facing and starts the perk animation in place of the usual attack; the
 * damage falls later, when TriggerPerkEvent runs.
 */
#include "game/units/perks/Unit_Robot.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/core/animation/Animator.h"
#include "game/units/perks/PerkSupport.h"

void Unit_Robot::Awake() {
    doubleAttackFX = MakePerkEffect(*this, "DoubleAttackFX", {0.0f, 1.0f, 0.5f});
    Unit::Awake();
}

void Unit_Robot::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("behindAngleTolerance", behindAngleTolerance, PerkValueReader::Range::NotNegative);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_Robot::StartAttack() {
    const Unit* target = TargetAnimal();
    // Only the facings are compared, not the positions: 30 degrees apart passes a tolerance of 45,
    // face to face gives 180 and fails.
    if (CanUsePerk() && target != nullptr &&
        AngleBetween(target->GetTransform().Forward(), GetTransform().Forward()) <= behindAngleTolerance) {
        RestartEffect(doubleAttackFX);
        if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(PerkHash);
        return;
    }
    Unit::StartAttack();
}

void Unit_Robot::TriggerPerkEvent() {
    // The target is asked for again because it may have gone since the animation began; then
    // nothing is struck or played.
    Unit* target = TargetAnimal();
    if (target == nullptr) return;
    target->Damage(2.0f * GetModifiedAttackDamage(), this, UnitTypes::Meelee);
    PlayAttackPFX();
    PlayPerkAudio();
}

void Unit_Robot::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(doubleAttackFX, false);
}
