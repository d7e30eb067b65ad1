#pragma once
// The scene-wide projectile pool; a stand-in until the projectiles land.

#include "game/core/StandIn.h"

class ProjectilePool final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
