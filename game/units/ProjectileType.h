#pragma once
// Which pooled projectile a shooting unit fires; the value is also the index of its template in the pool.

#include "engine/core/EnumNames.h"

#define THORNVALE_PROJECTILE_TYPES(X)                                                                  \
    X(Barrell, 0) X(Nut, 1) X(Faeces, 2) X(Bamboo, 3) X(Spit, 4) X(Laser, 5) X(Poison, 6) X(Arrow, 7) \
    X(Bullet, 8) X(Shell, 9) X(RobotShot, 10) X(EmperorCommand, 11) X(BallistaBolt, 12) X(SpaceJetLaser, 13)
THORNVALE_ENUM(ProjectileType, int, THORNVALE_PROJECTILE_TYPES)
