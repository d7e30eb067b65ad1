/*
 * Arms each bolt after the base attack has launched it. Attack sets the explosion on the current
 * projectile and then, with the perk usable, UseSpecial adds the stun to that same bolt.
 */
#include "game/units/perks/Unit_Ballistas.h"

#include "game/units/Projectile.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_Ballistas::Attack() {
    Animal_Ranged::Attack();
    // The base attack may leave no projectile, so the handle is tested before use.
    if (Projectile* bolt = currentProjectile.Get()) bolt->InitialiseExploding(explosionRadius, explosionFX);
    if (CanUsePerk()) UseSpecial();
}

void Unit_Ballistas::UseSpecial() {
    if (IsBoss()) return;
    Animal_Ranged::UseSpecial();
    if (Projectile* bolt = currentProjectile.Get()) bolt->InitialiseStun(stunLevel, ModifiedChanceForPerk(chanceToStun));
}

void Unit_Ballistas::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_Ballistas");
    read.Number("explosionRadius", explosionRadius, 0.0f);
    read.Enum("explosionFX", explosionFX);
    read.Enum("stunLevel", stunLevel);
    read.Chance("chanceToStun", chanceToStun);
    read.PerkAudio(*this);
}
