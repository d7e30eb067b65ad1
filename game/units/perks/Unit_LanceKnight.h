#pragma once
// A mounted melee unit that, once it may use its perk, strikes in any facing and, when an enemy stands
// behind it, turns its attack into a horse kick: the perk animation's event hits the target and the enemy
// behind, each for the unit's modified attack damage.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_LanceKnight final : public Unit {
public:
    engine::Handle<engine::GameObject> HorseKickFX;
    // The enemy behind, found when the attack started; cleared only by the kick itself.
    engine::Handle<Unit> opposingAnimal;

    void Awake() override;
    void OnDisable() override;
    void StartAttack() override;
    void Activate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    bool _templateAttacksAnyFacing = false;
};
