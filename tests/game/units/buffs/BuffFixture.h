#pragma once
// A unit fixture with a small buff registry of its own, the dispatcher over it and helpers that reach a
// unit's buff list and effect handlers through its facade and container.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/di/Container.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/UnitFacade.h"
#include "game/units/buffs/BuffsDispatcher.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "game/units/buffs/IBuffData.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/units/buffs/IBuffEffectsHandler.h"
#include "game/units/buffs/TimedUnitBuffEffectsHandler.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

inline constexpr std::string_view TestBuffs = R"({"buffs": [
    {"id": "dot10", "damagingEffects": [{"type": "Additive", "value": 10}]},
    {"id": "dot_share", "damagingEffects": [{"type": "Multiplicative", "value": 0.1}]},
    {"id": "dot_two_shares", "damagingEffects": [{"type": "Multiplicative", "value": 0.5},
                                                 {"type": "Multiplicative", "value": 0.1}]},
    {"id": "dot_lethal", "damagingEffects": [{"type": "Additive", "value": 200}]},
    {"id": "hot20", "healingEffects": [{"type": "Additive", "value": 20}]},
    {"id": "attack_a", "statEffects": [{"stat": "Attack", "type": "Additive", "value": 5}]},
    {"id": "attack_b", "statEffects": [{"stat": "Attack", "type": "Additive", "value": 5}]},
    {"id": "ghost_a", "statusEffects": ["Ghost"]},
    {"id": "ghost_b", "statusEffects": ["Ghost"]}
]})";

class BuffFixture : public UnitFixture {
protected:
    std::shared_ptr<BuffsRegistryScriptableObject> registry =
        BuffsRegistryScriptableObject::FromText(TestBuffs, "test buffs");
    BuffsDispatcher dispatcher{registry};

    // An enemy unit that has joined (the battle itself is not running, so it stands still), with the
    // given health as its maximum and current health.
    Unit& JoinedUnit(float health = 100.0f) {
        Unit& unit = Spawn({.id = 100 + nextSpec++}, false, {0.0f, 0.0f, 0.0f});
        unit.maxHealth = health;
        unit.health = health;
        unit.Activate();
        return unit;
    }

    static IUnitBuffs& BuffsOf(const Unit& unit) {
        return *unit.GetGameObject().GetComponent<UnitFacade>()->UnitBuffs();
    }
    static std::vector<std::shared_ptr<IBuffEffectsHandler>> HandlersOf(const Unit& unit) {
        return unit.DiContainer()->ResolveAll<IBuffEffectsHandler>({}, engine::di::Lookup::Local);
    }
    // The damage handler's (index 0) or healing handler's (index 1) running span.
    static float PendingSeconds(const Unit& unit, int index) {
        return dynamic_cast<const TimedUnitBuffEffectsHandler&>(*HandlersOf(unit)[static_cast<std::size_t>(index)])
            .PendingSeconds();
    }
    std::shared_ptr<const IBuffData> Buff(std::string_view id) const { return registry->GetById(id); }

    void Frames(int count, float seconds = 0.3f) { StepFrames(count, seconds); }

private:
    int nextSpec = 0;
};

}  // namespace testing_support
