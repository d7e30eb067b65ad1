#include "game/units/perks/Unit_PirateCrew.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSupport.h"

void Unit_PirateCrew::Awake() {
    thrashFX = MakePerkEffect(*this, "ThrashFX", {0.0f, 1.0f, 0.0f});
    Unit::Awake();
}

void Unit_PirateCrew::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("chanceToThrash", chanceToThrash);
    reader.Read("thrashRadius", thrashRadius, PerkValueReader::Range::NotNegative);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_PirateCrew::StartAttack() {
    // Gated like every other perk: a boss would otherwise lose the attack to a special that does nothing,
    // and an enemy below its perk rank would thrash.
    if (CanUsePerk() && PerkChancePasses(chanceToThrash, false)) {
        UseSpecial();
        return;
    }
    Unit::StartAttack();
}

void Unit_PirateCrew::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    PlayPerkAnimation(true);
}

void Unit_PirateCrew::TriggerPerkEvent() {
    RestartEffect(thrashFX);
    const BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return;
    // A copy: a blow that kills takes its victim out of the army being walked.
    battle->GetEnemies(isPlayer, _enemies);
    const engine::Vector3 at = Position();
    for (Unit* enemy : _enemies) {
        if (engine::Vector3::Distance(at, enemy->Position()) >= thrashRadius) continue;
        enemy->Damage(GetModifiedAttackDamage(), this, UnitTypes::Meelee);
        PlayAttackPFX();
    }
}

void Unit_PirateCrew::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(thrashFX, false);
}
