#pragma once
// A melee unit that opens the battle with a charge: shortly after it joins, it charges up, runs at its
// target at a high speed and strikes it with a knockback. The charge runs inside the special state,
// driven by the unit's physics step.

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

#define THORNVALE_BOAR_SPECIAL_STATES(X) X(ChargeUp, 0) X(Running, 1) X(Hit, 2)

class Unit_Caveman final : public Unit {
public:
    // Hit is never entered.
    THORNVALE_NESTED_ENUM(BoarSpecialState, int, THORNVALE_BOAR_SPECIAL_STATES)

    float chargeRunSpeed = 9.0f;  // agent speed while running
    float chargeupLength = 0.5f;  // seconds
    engine::Handle<engine::GameObject> rushFx;  // on from the charge-up to the end of the charge
    float chargeDelayMin = 0.1f;  // the charge starts after a uniform random delay in this range
    float chargeDelayMax = 0.2f;
    float chargeFinalAttackRangeModifier = 1.2f;  // the strike comes within this multiple of the attack range
    float timeBetweenTargetUpdates = 0.5f;        // re-targeting while running, seconds
    float timeSinceLastUpdate = 0.0f;
    BoarSpecialState currentSpecialState = BoarSpecialState::ChargeUp;
    float chargeupTimer = 0.0f;

    void Awake() override;
    void OnDisable() override;
    void UseSpecial() override;
    void UpdateSpecial() override;
    // Without the base's path reset; a new target out of reach after a charge ends it.
    void GetTarget() override;
    void Activate() override;
    void ReadPerkValues(const engine::Json& values) override;

    void StartChargingUp();
    void UpdateCharge();
    void StartRunning();
    void UpdateRunning();
    void Hit();
    void FinishHit();

private:
    static engine::Routine StartSpecialAfterDelay(Unit_Caveman* self);
};
