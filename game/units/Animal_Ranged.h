#pragma once
// The base of every unit that shoots: the melee hit becomes a projectile launch, and every hit it takes
// counts as melee.

#include <functional>
#include <optional>

#include "engine/core/Object.h"
#include "game/units/ProjectileType.h"
#include "game/units/Unit.h"

class Projectile;

class Animal_Ranged : public Unit {
public:
    ProjectileType projectileType = ProjectileType::Arrow;
    float projectileSpeed = 10.0f;
    engine::Handle<engine::GameObject> projectilePivot;
    engine::Handle<Projectile> currentProjectile;

    void StartAttack() override;
    // The launch, on the attack animation's event 0.
    void Attack() override;
    void Damage(float damage, Unit* aggressor, UnitTypes damageType) override;

    // The shot's tint: the unit's effect colour for the player, red for the enemy.
    [[nodiscard]] engine::Color ShotTint() const;
};

// Launches a projectile of the type from the pool at the target's current position, carrying the
// unit's damage field as it is (attack modifiers and the difficulty factor do not reach projectiles).
// The target is checked before the pool is asked: a copy taken and activated with no target to launch
// at would fly off with the owner, damage and heading of its last flight. So a target that is gone or
// dead launches nothing and takes nothing from the pool. The projectile launched, or null.
Projectile* LaunchProjectile(Unit& shooter, ProjectileType type, float speed, const engine::GameObject* pivot,
                             std::optional<engine::Color> tint, std::function<void(bool killed)> onHit = {});
