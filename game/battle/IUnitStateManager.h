#pragma once
// Where an owned unit is: free in the barracks, placed on the battlefield grids, or working in the forge.
// The unit-state service keeps it per army id; the army asks it for availability and merge candidates.

#include "engine/core/EnumNames.h"

#define THORNVALE_UNIT_IN_ARMY_STATES(X) X(Free, 0) X(OnField, 1) X(InForge, 2)
THORNVALE_ENUM(UnitInArmyState, int, THORNVALE_UNIT_IN_ARMY_STATES)

class IUnitStateManager {
public:
    virtual ~IUnitStateManager() = default;
    virtual void SetUnitState(int armyId, UnitInArmyState state) = 0;
    [[nodiscard]] virtual UnitInArmyState GetUnitState(int armyId) const = 0;
};
