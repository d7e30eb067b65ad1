/*
 * Ties one animal id to its unit class in the given registry.
 */
#include "game/units/UnitClasses.h"

#include "game/units/perks/Unit_EgyptianAssassin.h"

void RegisterBurrowingUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_EgyptianAssassin>(Animals::EgyptianAssassin);
}
