#pragma once
// A tank: by chance a shot becomes a fan of shells spread about the line to the target.

#include "game/units/Animal_Ranged.h"

class Unit_Tank final : public Animal_Ranged {
public:
    int extraProjectileSpreadDegrees = 15;  // angle step between the shells of a fan
    float chanceToUsePerk = 0.15f;          // chance of a fan per shot
    int extraProjectileCount = 2;           // shells added to the centre shell

    // The fan: shell i goes out at spread × ((i + 1) div 2) degrees, negative for odd i, aimed one unit
    // from the pivot, so its flight follows from that one-unit distance and goes on past it.
    void UseSpecial() override;
    void Attack() override;
    void ReadPerkValues(const engine::Json& values) override;
};
