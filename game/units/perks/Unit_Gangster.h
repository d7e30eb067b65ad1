#pragma once
// A mobster: by chance an attack becomes a perk shot whose perk event puts a debuff on the target for a
// while.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Animal_Ranged.h"

class IBuffsDispatcher;

class Unit_Gangster final : public Animal_Ranged {
public:
    float chanceToRend = 0.0f;
    std::string _buffId;
    float debuffLength = 0.0f;  // seconds
    engine::Handle<engine::GameObject> rendFX;
    std::shared_ptr<IBuffsDispatcher> _buffsDispatcher;

    // Given by the unit's container; a gangster given none finds the scene's dispatcher through its
    // container when it first rends.
    void Construct(std::shared_ptr<IBuffsDispatcher> buffsDispatcher) { _buffsDispatcher = std::move(buffsDispatcher); }

    void Awake() override;
    void OnDisable() override;
    void StartAttack() override;
    void UseSpecial() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    IBuffsDispatcher* Dispatcher();

    bool _reportedNoDispatcher = false;
};
