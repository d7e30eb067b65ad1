#pragma once
// Shooters that open the battle with a charge of the whole squad: every member charges up, runs towards
// its target for a fixed time and knocks back every enemy it runs into; each enemy takes damage once per
// squad charge. The charge runs inside the special state, driven by a per-frame routine. The musketeer
// and the platoon behave alike; each keeps its own record of the enemies its squads have hit.

#include <map>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Animal_Ranged.h"

class UnitPrefabContainer;

#define THORNVALE_RHINO_SPECIAL_STATES(X) X(ChargeUp, 0) X(Running, 1) X(None, 2)

class SquadChargeUnit : public Animal_Ranged {
public:
    THORNVALE_NESTED_ENUM(RhinoSpecialState, int, THORNVALE_RHINO_SPECIAL_STATES)
    // Per squad, the enemies already damaged by that squad's charge. The squad's handle tells an entry
    // of a squad that is gone from one of a new squad made at the same place.
    struct SquadHits {
        engine::Handle<UnitPrefabContainer> squad;
        std::vector<engine::Handle<Unit>> units;
    };
    using HitCounts = std::map<const UnitPrefabContainer*, SquadHits>;

    float chargeRunSpeed = 7.0f;   // agent speed while running
    float chargeupLength = 0.6f;   // seconds
    float runningLength = 1.2f;    // seconds the run lasts
    float knockBackDistance = 1.2f;  // enemies this close to the runner are hit
    engine::Handle<engine::GameObject> rushFx;
    float chargeDelayMin = 0.0f;  // the squad's special comes after a uniform random delay in this range
    float chargeDelayMax = 0.3f;
    RhinoSpecialState currentSpecialState = RhinoSpecialState::None;
    engine::RoutineHandle chargeRoutine;
    float specialTimer = 0.0f;

    // The enemies this unit's squad has damaged in its charge.
    [[nodiscard]] std::vector<engine::Handle<Unit>>& AnimalsHitSoFar();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UseSpecial() override;
    // Without the base's path reset; a new target out of reach outside the charge-up sends it walking.
    void GetTarget() override;
    void Activate() override;
    void ReadPerkValues(const engine::Json& values) override;

    void StartChargingUp();
    void UpdateCharge();
    void StartRunning();
    void UpdateRunning();
    void Hit(Unit& enemy);

protected:
    [[nodiscard]] virtual HitCounts& PerkHitCounts() const = 0;

private:
    static engine::Routine ChargeRoutine(SquadChargeUnit* self);
    static engine::Routine StartSpecialAfterDelay(SquadChargeUnit* self);

    std::vector<engine::Handle<Unit>> _hitWithoutSquad;  // a unit outside any squad keeps its own
    std::vector<Unit*> _enemies;                         // reused every frame of the run
};

class Unit_Musketeer final : public SquadChargeUnit {
public:
    static HitCounts perkHitCounts;

protected:
    [[nodiscard]] HitCounts& PerkHitCounts() const override { return perkHitCounts; }
};

class Unit_Platoon final : public SquadChargeUnit {
public:
    static HitCounts perkHitCounts;

protected:
    [[nodiscard]] HitCounts& PerkHitCounts() const override { return perkHitCounts; }
};
