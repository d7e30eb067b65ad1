#pragma once
// Units whose model is a single skinned body with its renderers set on the template itself, instead of
// a rank body loaded by path: the model never changes with rank, and the template sets the references.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/physics/Bounds.h"
#include "game/units/ProjectileType.h"
#include "game/units/Unit.h"

class Projectile;

class LegacyAnimal : public Unit {
public:
    engine::Handle<engine::Renderer> bodySkinnedRenderer;
    std::vector<engine::Handle<engine::Renderer>> materialSkinnedTargets;
    // The body renderer's bounds in its own space; its extents follow the renderer's scale.
    engine::Bounds bodyBounds{{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}};

    [[nodiscard]] engine::Renderer* BodyRenderer() const override { return bodySkinnedRenderer.Get(); }
    [[nodiscard]] std::vector<engine::Renderer*> MaterialTargets() const override;
    // The body renderer's bounds at the moment of the call.
    [[nodiscard]] engine::Vector3 AnimalExtents() const override;
    void SetRank(int rank) override { (void)rank; }
    void GetReferences() override {}
};

class LegacyAnimal_Flying : public LegacyAnimal {
public:
    void Move() override { Unit::Move(); }
};

class LegacyAnimal_Ranged : public LegacyAnimal {
public:
    ProjectileType projectileType = ProjectileType::Arrow;
    float projectileSpeed = 10.0f;
    engine::Handle<engine::GameObject> projectilePivot;
    engine::Handle<Projectile> currentProjectile;

    // The shot's sound plays when the attack starts.
    void StartAttack() override;
    void Attack() override;
    void Damage(float damage, Unit* aggressor, UnitTypes damageType) override;
};
