#pragma once
// Melee units whose attack may become a stunning blow: the perk animation's event stuns the target for
// its stun level's seconds and then hits it for the unit's plain damage. The Persian spearmen stun the
// same way and keep their effect through the game's quitting.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_AntiRiotSquad : public Unit {
public:
    float chanceToStun = 0.25f;  // per attack; passes when the draw is at most it
    StunLevels stunLevel = StunLevels::Light;
    engine::Handle<engine::GameObject> stunFX;

    void Awake() override;
    void StartAttack() override;
    void UseSpecial() override;
    void Activate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;
};

class Unit_PersianSpearmen final : public Unit_AntiRiotSquad {
public:
    void OnDisable() override;
};
