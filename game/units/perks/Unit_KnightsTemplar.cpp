/*
 * Swaps the base attack for the perk animation with no random roll and no timer of its own, and
 * deals no damage itself.
 */
#include "game/units/perks/Unit_KnightsTemplar.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/units/perks/PerkSupport.h"

void Unit_KnightsTemplar::Awake() {
    doubleAttackFX = MakePerkEffect(*this, "DoubleAttackFX", {0.0f, 1.0f, 0.5f});
    Unit::Awake();
}

void Unit_KnightsTemplar::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

// In place of the unit's own: the body's idle pose is left as it is.
void Unit_KnightsTemplar::OnEnable() { SetEffectActive(doubleAttackFX, false); }

void Unit_KnightsTemplar::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(doubleAttackFX, false);
}

void Unit_KnightsTemplar::StartAttack() {
    if (CanUsePerk()) {
        UseSpecial();
        return;
    }
    Unit::StartAttack();
}

void Unit_KnightsTemplar::UseSpecial() {
    Unit::UseSpecial();
    // The effect may still be showing from the attack before, as attacks do not switch it off, so
    // it is restarted and not merely activated.
    RestartEffect(doubleAttackFX);
    PlayPerkAnimation(true);
}
