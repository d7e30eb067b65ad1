#pragma once
// A marine: when it falls it explodes and hurts the enemies around it, unless it was the last of its
// army.

#include "game/units/Animal_Ranged.h"

class Unit_USMarine final : public Animal_Ranged {
public:
    float explosionRange = 0.0f;  // straight-line reach, the edge included

    void UseSpecial() override;
    // The death first, then the perk and its sound (when the marine may use it); nothing for a marine
    // already dead.
    void Die() override;
    void ReadPerkValues(const engine::Json& values) override;
};
