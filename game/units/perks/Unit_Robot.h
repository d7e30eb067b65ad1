#pragma once
// A melee unit that strikes twice as hard from behind: when its target faces the way it faces itself, the
// attack becomes the perk animation, whose event hits for twice the modified attack damage.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_Robot final : public Unit {
public:
    float behindAngleTolerance = 45.0f;  // degrees between the two facings
    engine::Handle<engine::GameObject> doubleAttackFX;

    void Awake() override;
    void OnDisable() override;
    void StartAttack() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;
};
