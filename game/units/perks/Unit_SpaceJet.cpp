/*
 * Sounds a siren at a fixed interval and makes one enemy in reach turn on this unit. Activate
 * starts the repetition, UseSpecial is the single siren, and Deactivate ends it.
 */
#include "game/units/perks/Unit_SpaceJet.h"

#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSetup.h"

void Unit_SpaceJet::Awake() {
    Animal_Ranged::Awake();
    sirenPFX = perk_setup::MakeEffect(*this, "SirenPFX");
}

void Unit_SpaceJet::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "perkRadius", perkRadius, *this);
    perk_setup::Read(values, "perkRepeatTime", perkRepeatTime, *this);
    perk_setup::ReadSounds(values, *this);
}

void Unit_SpaceJet::Activate() {
    Animal_Ranged::Activate();
    SetEffectActive(sirenPFX, false);
    // The perk is checked only here, so whether sirens sound is settled at activation.
    if (CanUsePerk()) StartUseSpecialRepeating(perkRepeatTime);
}

void Unit_SpaceJet::Deactivate() {
    Animal_Ranged::Deactivate();  // stops the repeating special
    SetEffectActive(sirenPFX, false);
}

void Unit_SpaceJet::UseSpecial() {
    Animal_Ranged::UseSpecial();
    RestartEffect(sirenPFX);
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return;
    const engine::Vector3 own = Position();
    for (Unit* enemy : battle->GetEnemies(isPlayer)) {
        // Set before the checks, so after a siren that reached nobody it holds the last enemy
        // walked. With enemies at 12, 7 and 3 and a radius of 8, the walk stops at the second.
        nearbyAnimal = enemy;
        if (enemy == nullptr) continue;
        if (engine::Vector3::Distance(own, enemy->Position()) < perkRadius) {
            enemy->SetTargetAnimal(this);
            enemy->PlayTauntPFX();
            PlayPerkAudio();
            return;
        }
    }
}
