#pragma once
// The scene-wide projectile pool; a stand-in until the projectiles land. It keeps inactive copies of a
// plain projectile per type as children of its object and grows a type's copies when all are in flight.

#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/StandIn.h"
#include "game/units/ProjectileType.h"

class Projectile;

class ProjectilePool final : public StandInManager {
public:
    int increaseByAtCapacity = 4;

    void Initialise() { Record("Initialise"); }

    // The first inactive copy of the type, not yet activated: the caller activates it, then launches it.
    [[nodiscard]] Projectile* GetProjectileFromPool(ProjectileType type);
    // Deactivates every copy in flight.
    void DisableAll();
    [[nodiscard]] int CopyCount(ProjectileType type) const;
    [[nodiscard]] int ActiveCount() const;

private:
    Projectile* AddCopies(ProjectileType type, int count);

    std::map<ProjectileType, std::vector<engine::Handle<Projectile>>> _pool;
};
