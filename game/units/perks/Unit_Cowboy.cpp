/*
 * Each attack start makes one random roll that picks between the ranged base's attack and the
 * special, which plays the perk animation; the extra damage waits for TriggerPerkEvent.
 */
#include "game/units/perks/Unit_Cowboy.h"

#include "engine/core/Random.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_Cowboy::Awake() {
    Animal_Ranged::Awake();
    if (!bleedFX) bleedFX = MakeEffectObject(*this, "BleedFX");
}

void Unit_Cowboy::OnDisable() {
    Animal_Ranged::OnDisable();
    SetEffectActive(bleedFX, false);
}

void Unit_Cowboy::StartAttack() {
    if (CanUsePerk() && engine::Random::Value() <= ModifiedChanceForPerk(chanceToBleed)) {
        UseSpecial();
        return;
    }
    Animal_Ranged::StartAttack();
}

void Unit_Cowboy::UseSpecial() {
    Animal_Ranged::UseSpecial();
    PlayPerkAnimation(true);
}

void Unit_Cowboy::TriggerPerkEvent() {
    RestartEffect(bleedFX);
    // One extra blow on the current target: a multiplier of 1.5 and a damage of 10 give 15.
    // Without a target just the effect plays.
    if (Unit* target = TargetAnimal()) target->Damage(bleedDamageMultiplier * damage, this, UnitTypes::Meelee);
}

void Unit_Cowboy::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_Cowboy");
    read.Chance("chanceToBleed", chanceToBleed);
    read.Number("bleedDamageMultiplier", bleedDamageMultiplier, 0.0f);
    read.PerkAudio(*this);
}
