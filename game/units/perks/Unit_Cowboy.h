#pragma once
// A gunslinger: by chance an attack becomes a perk shot whose perk event makes the target bleed for a
// multiple of the cowboy's damage.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Animal_Ranged.h"

class Unit_Cowboy final : public Animal_Ranged {
public:
    float chanceToBleed = 0.0f;
    float bleedDamageMultiplier = 1.0f;
    engine::Handle<engine::GameObject> bleedFX;

    void Awake() override;
    void OnDisable() override;
    void StartAttack() override;
    void UseSpecial() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;
};
