/*
 * Supplies the renderers and size of units with a fixed body, and the attack and damage of their
 * ranged kind.
 */
#include "game/units/LegacyAnimal.h"

#include "engine/core/animation/Animator.h"
#include "engine/core/render/Renderer.h"
#include "game/units/Animal_Ranged.h"
#include "game/units/Projectile.h"

std::vector<engine::Renderer*> LegacyAnimal::MaterialTargets() const {
    std::vector<engine::Renderer*> targets;
    targets.reserve(materialSkinnedTargets.size());
    // An unset handle may leave a null entry, which keeps positions matched to the template's
    // list.
    for (const auto& handle : materialSkinnedTargets) targets.push_back(handle.Get());
    return targets;
}

engine::Vector3 LegacyAnimal::AnimalExtents() const {
    const engine::Renderer* body = bodySkinnedRenderer.Get();
    if (body == nullptr) return extents;
    // Scaled per axis: extents (1, 2, 1) under scale (2, 2, 3) give (2, 4, 3).
    return engine::Vector3::Scale(bodyBounds.extents, body->GetTransform().LossyScale());
}

void LegacyAnimal_Ranged::StartAttack() {
    PlaySound("SFX_Ranged");
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(AttackHash);
}

void LegacyAnimal_Ranged::Attack() {
    currentProjectile = LaunchProjectile(*this, projectileType, projectileSpeed, projectilePivot.Get(), std::nullopt);
}

void LegacyAnimal_Ranged::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)damageType;
    // The given type is replaced, so the base handles every hit as Meelee.
    Unit::Damage(damageAmount, aggressor, UnitTypes::Meelee);
}
