#pragma once
// A biplane: when one of its shots kills, it scavenges and heals a share of its full health.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Animal_Ranged.h"

class Unit_BiPlane final : public Animal_Ranged {
public:
    float percentHealed = 0.5f;  // share of full health healed per kill
    engine::Handle<engine::GameObject> PerkFX;

    void Awake() override;
    void OnDisable() override;
    void UseSpecial() override;
    // The launch without the attack sound, with OnHit told of the shot's hit.
    void Attack() override;
    void ReadPerkValues(const engine::Json& values) override;

    void Scavenge();
    // Heals only while the plane is still in the fight.
    void OnHit(bool killed);
};
