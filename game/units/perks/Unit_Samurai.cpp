/*
 * Spends the first attack of a battle on a ram. StartAttack diverts to UseSpecial once, which
 * plays the perk animation, and TriggerPerkEvent lands the blow, the push and the stun. Activate
 * makes the ram available again.
 */
#include "game/units/perks/Unit_Samurai.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/units/perks/PerkSupport.h"

void Unit_Samurai::Awake() {
    ramFX = MakePerkEffect(*this, "RamFX", {0.0f, 1.0f, 0.5f});
    Unit::Awake();
}

void Unit_Samurai::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("ramStunLevel", ramStunLevel);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_Samurai::Activate() {
    Unit::Activate();
    hasRammed = false;
}

void Unit_Samurai::StartAttack() {
    if (CanUsePerk() && !hasRammed) {
        // Marked as used when the animation starts, not when the blow lands, so a ram that finds
        // no target at its event is still spent.
        hasRammed = true;
        UseSpecial();
        return;
    }
    Unit::StartAttack();
}

void Unit_Samurai::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    PlayPerkAnimation(true);
}

void Unit_Samurai::TriggerPerkEvent() {
    Unit* target = TargetAnimal();
    if (target == nullptr) return;
    // The ordinary blow comes first, since its outcome decides whether the push and stun follow.
    Unit::Attack();
    // A ram that killed leaves nothing to push or stun.
    if (!target->Dead) {
        target->KnockBackByWeight(GetTransform().Forward(), WeightClass);
        target->StunWithDelay(StunSeconds(ramStunLevel), ramStunDelaySeconds);
    }
    SetEffectActive(ramFX, true);
}

void Unit_Samurai::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(ramFX, false);
}
