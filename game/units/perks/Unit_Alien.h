#pragma once
// Units that may charm when hit: the blow lands, then by chance the unit takes no damage until its perk
// animation's event, which turns every enemy aiming at it to another target. The alien fights in melee,
// the resistance fighters shoot; they charm alike. A unit alone in its army never charms.

#include "game/units/Animal_Ranged.h"
#include "game/units/Unit.h"

class Unit_Alien final : public Unit {
public:
    float chanceToUsePerk = 0.2f;  // per blow; passes when the draw is below it

    void UseSpecial() override;
    void Damage(float damage, Unit* aggressor, UnitTypes damageType) override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;
};

class Unit_ResistanceFighters final : public Animal_Ranged {
public:
    float chanceToUsePerk = 0.15f;  // per blow; passes when the draw is below it

    void UseSpecial() override;
    void Damage(float damage, Unit* aggressor, UnitTypes damageType) override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;
};
