/*
 * Runs the marine's death blast: Die lets the base class finish the death, then UseSpecial shows
 * the burst, swaps the sounds and hurts the enemies in range. The army's size is read after that
 * death, and the burst and its sound come even when the size stops the damage.
 */
#include "game/units/perks/Unit_USMarine.h"

#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/BattleManager.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_USMarine::Die() {
    // A second call must not set off a second blast.
    if (Dead) return;
    Animal_Ranged::Die();
    if (CanUsePerk()) {
        UseSpecial();
        PlayPerkAudio();
    }
}

void Unit_USMarine::UseSpecial() {
    Animal_Ranged::UseSpecial();
    PlayPerkAudio();
    UnitEnvironment& environment = Environment();
    if (IPooledEffects* effects = environment.effects.get()) effects->EmitFX(FXTypes::BarrelBurstMedium, Position());
    // The death of a player's unit has just started this sound; the blast takes its place.
    engine::Audio::Player().Stop("SFX_FriendlyDeath");
    const BattleManager* battle = environment.BattleManager();
    if (battle == nullptr) return;
    const int ownArmy = isPlayer ? battle->PlayerArmySize() : battle->EnemyArmySize();
    if (ownArmy < 1) return;
    const engine::Vector3 at = Position();
    // A copy: a blow may end a unit, which leaves its army.
    for (Unit* enemy : battle->GetEnemies(isPlayer)) {
        if (enemy == nullptr || enemy->Dead) continue;
        // The damage does not fall off with distance: at a range of 3, an enemy at 3.0 takes all
        // of it and one at 3.1 none.
        if (engine::Vector3::Distance(enemy->Position(), at) <= explosionRange) {
            enemy->Damage(damage, this, UnitTypes::Meelee);
        }
    }
}

void Unit_USMarine::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_USMarine");
    read.Number("explosionRange", explosionRange, 0.0f);
    read.PerkAudio(*this);
}
