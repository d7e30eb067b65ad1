#pragma once
// A melee unit that gathers rage from the blows it takes while the rage drains away; when the rage rises
// above its threshold it stomps, and the perk animation's event knocks back every enemy around it.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

class Unit_VikingRaiders final : public Unit {
public:
    float rageAmountAttackAdds = 10.0f;  // per blow
    float rageReductionRate = 4.0f;      // drained per second
    float rageToUseStomp = 25.0f;        // the stomp comes when the rage rises above this
    float stompRadius = 3.0f;
    engine::Handle<engine::GameObject> stompFX;
    float currentRage = 0.0f;
    engine::RoutineHandle stompCounterRoutine;  // the drain last started

    void Awake() override;
    void OnDisable() override;
    void UseSpecial() override;
    void Die() override;
    void Damage(float damage, Unit* aggressor, UnitTypes damageType) override;
    void Activate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    static engine::Routine StompRoutine(Unit_VikingRaiders* self, float initialRage);

    std::vector<Unit*> _enemies;  // reused by every stomp
};
