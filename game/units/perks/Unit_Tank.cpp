/*
 * Chooses for each attack between the ordinary ranged shot and the fan, and builds the fan from
 * pooled projectiles. Attack makes the draw and hands over to UseSpecial, which needs a live
 * target and launches its shells in one go; the launch sound follows either way.
 */
#include "game/units/perks/Unit_Tank.h"

#include "engine/core/Random.h"
#include "game/units/Projectile.h"
#include "game/units/ProjectilePool.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_Tank::Attack() {
    if (CanUsePerk() && engine::Random::Value() <= ModifiedChanceForPerk(chanceToUsePerk)) {
        UseSpecial();
    } else {
        Animal_Ranged::Attack();
    }
    PlaySound("SFX_RangedRocket");
}

void Unit_Tank::UseSpecial() {
    Animal_Ranged::UseSpecial();
    const Unit* target = LiveTarget(*this);
    if (target == nullptr) return;
    PlayPerkAudio();
    ProjectilePool* pool = Environment().ProjectilePool();
    const engine::GameObject* pivotObject = projectilePivot.Get();
    const engine::Transform& pivot = pivotObject != nullptr ? pivotObject->GetTransform() : GetTransform();
    engine::Vector3 direction = target->Position() - Position();
    // A target at the unit's own position gives no direction to normalise; with zero, every shell
    // is aimed at the pivot itself.
    direction = direction.Magnitude() > 1.0e-5f ? direction.Normalized() : engine::Vector3::Zero();
    for (int i = 0; i <= extraProjectileCount; ++i) {
        Projectile* shell = pool != nullptr ? pool->GetProjectileFromPool(projectileType) : nullptr;
        // A shell the pool cannot give is left out; the others keep their angles.
        if (shell == nullptr) continue;
        shell->GetGameObject().SetActive(true);
        // With a spread of 15 and 3 extra shells, i = 0, 1, 2, 3 gives 0, -15, 15 and -30 degrees:
        // an odd number of extras puts one more shell on the negative side.
        const float yaw = static_cast<float>(extraProjectileSpreadDegrees * ((i + 1) / 2)) * (i % 2 == 1 ? -1.0f : 1.0f);
        const engine::Vector3 aim =
            pivot.Position() + engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()) * direction;
        shell->Initialise(projectileSpeed, aim, this, damage, &pivot);
    }
}

void Unit_Tank::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_Tank");
    read.Count("extraProjectileSpreadDegrees", extraProjectileSpreadDegrees, 0);
    read.Chance("chanceToUsePerk", chanceToUsePerk);
    read.Count("extraProjectileCount", extraProjectileCount, 0);
    read.PerkAudio(*this);
}
