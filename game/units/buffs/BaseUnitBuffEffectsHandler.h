#pragma once
// Base of a unit's four buff effect handlers: the unit they serve, given by the unit's container.

#include "engine/core/Object.h"
#include "game/units/Unit.h"
#include "game/units/buffs/IBuffEffectsHandler.h"

class BaseUnitBuffEffectsHandler : public IBuffEffectsHandler {
public:
    // The injection method; the unit's container calls it once the handler is made.
    void InstallDependencies(::Unit* unit) { _unit = unit; }
    // Null once the unit is gone.
    [[nodiscard]] ::Unit* Unit() const { return _unit.Get(); }

private:
    engine::Handle<::Unit> _unit;
};
