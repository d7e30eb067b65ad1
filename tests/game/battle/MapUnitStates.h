#pragma once
// A unit-state service that keeps each army id's state in a map a test can fill and read; an army id it
// does not hold is free.

#include <map>

#include "game/battle/IUnitStateManager.h"

namespace testing_support {

class MapUnitStates final : public IUnitStateManager {
public:
    std::map<int, UnitInArmyState> states;
    void SetUnitState(int armyId, UnitInArmyState state) override { states[armyId] = state; }
    [[nodiscard]] UnitInArmyState GetUnitState(int armyId) const override {
        auto it = states.find(armyId);
        return it != states.end() ? it->second : UnitInArmyState::Free;
    }
};

}  // namespace testing_support
