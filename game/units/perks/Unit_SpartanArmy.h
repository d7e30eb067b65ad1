#pragma once
// Melee units whose attack may become a chomp: the perk animation's event bites the target for the unit's
// plain damage and heals the unit, while a heal effect flies from the victim back to it. The T-rex chomps
// the same way and also roars on its attack clip's sound event.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

class Unit_SpartanArmy : public Unit {
public:
    float chanceToChomp = 0.25f;  // per attack; passes when the draw is below it
    float percentHealed = 0.5f;
    float healMoveTime = 0.4f;  // seconds of the heal effect's flight
    bool basedOnHealth = false;  // heal a share of full health, else a share of the unit's damage
    engine::Handle<engine::GameObject> chompFX;
    engine::Handle<engine::GameObject> healFX;
    engine::Handle<engine::GameObject> healFXDestination;
    engine::RoutineHandle chompRoutine;
    engine::Handle<engine::GameObject> healParent;

    void Awake() override;
    void GetReferences() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StartAttack() override;
    void UseSpecial() override;
    void Deactivate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

    // The heal effect off and back under its parent.
    void EndChomp();

private:
    static engine::Routine ChompRoutine(Unit_SpartanArmy* self);
};

class Unit_TRex final : public Unit_SpartanArmy {
public:
    // The roar of the attack clip's sound event while it plays; empty when none does.
    std::string attackSfx;

    void OnDisable() override;
    void SetMeshContainer(const engine::Prefab& meshTemplate) override;
};
