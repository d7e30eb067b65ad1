#pragma once
// A melee unit whose attack may become a thrash: the perk animation's event hits every enemy within its
// radius for the unit's modified attack damage.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_PirateCrew final : public Unit {
public:
    float chanceToThrash = 0.25f;  // per attack; passes when the draw is below it
    float thrashRadius = 2.5f;     // straight-line reach from the unit's centre
    engine::Handle<engine::GameObject> thrashFX;

    void Awake() override;
    void OnDisable() override;
    void StartAttack() override;
    void UseSpecial() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    std::vector<Unit*> _enemies;  // reused by every thrash
};
