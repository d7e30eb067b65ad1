/*
 * Splits a ranged unit's attack in two: StartAttack only sets the animator's trigger, and Attack
 * later plays the sound and fires. The launch itself is a free function that takes the shooter, so
 * it works for any Unit, and it hands back null when there is no live, active target or no
 * projectile to be had.
 */
#include "game/units/Animal_Ranged.h"

#include <utility>

#include "engine/core/animation/Animator.h"
#include "game/units/Projectile.h"
#include "game/units/ProjectilePool.h"
#include "game/units/UnitEnvironment.h"

Projectile* LaunchProjectile(Unit& shooter, ProjectileType type, float speed, const engine::GameObject* pivot,
                             std::optional<engine::Color> tint, std::function<void(bool killed)> onHit) {
    const Unit* target = shooter.TargetAnimal();
    if (target == nullptr || target->Dead || !target->GetGameObject().ActiveInHierarchy()) return nullptr;
    ProjectilePool* pool = shooter.Environment().ProjectilePool();
    Projectile* projectile = pool != nullptr ? pool->GetProjectileFromPool(type) : nullptr;
    if (projectile == nullptr) return nullptr;
    projectile->GetGameObject().SetActive(true);
    // Without a pivot the shot leaves from the shooter's own transform.
    const engine::Transform* from = pivot != nullptr ? &pivot->GetTransform() : &shooter.GetTransform();
    projectile->Initialise(speed, target->Position(), &shooter, shooter.damage, from, tint, std::move(onHit));
    return projectile;
}

void Animal_Ranged::StartAttack() {
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(AttackHash);
}

void Animal_Ranged::Attack() {
    PlaySound(attackAudio.empty() ? std::string_view("SFX_Ranged") : std::string_view(attackAudio));
    // A refused launch stores null here, so the field does not keep pointing at the previous shot;
    // the sound has been asked for by then either way.
    currentProjectile = LaunchProjectile(*this, projectileType, projectileSpeed, projectilePivot.Get(), ShotTint());
}

void Animal_Ranged::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)damageType;
    (void)DamageFinalHit(damageAmount, aggressor, UnitTypes::Meelee);
}

engine::Color Animal_Ranged::ShotTint() const { return isPlayer ? fxColor : engine::Color{1.0f, 0.0f, 0.0f, 1.0f}; }
