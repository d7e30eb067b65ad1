#pragma once
// A shooter whose siren sounds every few seconds: the first enemy within its reach, in army order, is
// taunted into attacking it. One enemy per siren at most.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Animal_Ranged.h"

class Unit_SpaceJet final : public Animal_Ranged {
public:
    float perkRadius = 8.0f;
    float perkRepeatTime = 5.0f;  // seconds between sirens; the first comes after one interval
    engine::Handle<engine::GameObject> sirenPFX;
    engine::Handle<Unit> nearbyAnimal;  // the enemy the last siren looked at

    void Awake() override;
    // The siren: it does not enter the special state.
    void UseSpecial() override;
    void Activate() override;
    void Deactivate() override;
    void ReadPerkValues(const engine::Json& values) override;
};
