/*
 * Plays the mammoth's last act: Die runs UseSpecial while the unit is not yet dead, then passes to
 * the base death. UseSpecial shows the burst and stuns the enemies in range, whether or not others
 * of its own army remain.
 */
#include "game/units/perks/Unit_WoollyMammoth.h"

#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_WoollyMammoth::Die() {
    if (Dead) return;
    if (CanUsePerk()) {
        UseSpecial();
        // UseSpecial asks for no perk sound itself, so it is played here.
        PlayPerkAudio();
    }
    Unit::Die();
}

void Unit_WoollyMammoth::UseSpecial() {
    Unit::UseSpecial();
    UnitEnvironment& environment = Environment();
    if (IPooledEffects* effects = environment.effects.get()) {
        if (engine::GameObject* burst = effects->EmitFX(onDeathFX, Position())) {
            burst->GetTransform().SetRotation(GetTransform().Rotation());
        }
    }
    const BattleManager* battle = environment.BattleManager();
    if (battle == nullptr) return;
    const float seconds = StunSeconds(stunLevel);
    const engine::Vector3 at = Position();
    for (Unit* enemy : battle->GetEnemies(isPlayer)) {
        // The default range of 0 reaches only an enemy at the very same point, so a useful stun
        // needs a stunRange from the perk values.
        if (enemy != nullptr && engine::Vector3::Distance(enemy->Position(), at) <= stunRange) enemy->Stun(seconds);
    }
}

void Unit_WoollyMammoth::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_WoollyMammoth");
    read.Enum("onDeathFX", onDeathFX);
    read.Enum("stunLevel", stunLevel);
    read.Number("stunRange", stunRange, 0.0f);
    read.PerkAudio(*this);
}
