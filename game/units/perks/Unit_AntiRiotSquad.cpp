/*
 * Turns some attacks into a stunning blow. StartAttack draws the chance and, on success,
 * UseSpecial plays the perk animation in place of the normal attack; the animation's event then
 * reaches TriggerPerkEvent, which stuns and hits.
 */
#include "game/units/perks/Unit_AntiRiotSquad.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/core/MasterManager.h"
#include "game/units/perks/PerkSupport.h"

void Unit_AntiRiotSquad::Awake() {
    stunFX = MakePerkEffect(*this, "StunFX", {0.0f, 1.0f, 0.5f});
    Unit::Awake();
}

void Unit_AntiRiotSquad::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("chanceToStun", chanceToStun);
    reader.Read("stunLevel", stunLevel);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_AntiRiotSquad::StartAttack() {
    // The perk check comes first, so a unit that may not use its perk makes no draw.
    if (CanUsePerk() && PerkChancePasses(chanceToStun, true)) {
        UseSpecial();
        return;
    }
    Unit::StartAttack();
}

void Unit_AntiRiotSquad::UseSpecial() {
    Unit::UseSpecial();
    PlayPerkAnimation(true);
}

void Unit_AntiRiotSquad::Activate() {
    Unit::Activate();
    SetEffectActive(stunFX, false);
}

void Unit_AntiRiotSquad::TriggerPerkEvent() {
    // The target is looked up anew at the event, since it may have died after the animation began;
    // then neither effect nor blow follows.
    Unit* target = LiveTargetOf(*this);
    if (target == nullptr) return;
    RestartEffect(stunFX);
    target->Stun(StunSeconds(stunLevel));
    target->Damage(damage, this, UnitTypes::Meelee);
}

void Unit_PersianSpearmen::OnDisable() {
    Unit_AntiRiotSquad::OnDisable();
    if (!MasterManager::Quitting()) SetEffectActive(stunFX, false);
}
