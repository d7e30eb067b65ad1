/*
 * Ties three animal ids to their unit classes in the given registry, with one include for each
 * class.
 */
#include "game/units/UnitClasses.h"
#include "game/units/perks/Unit_CavemanArcher.h"
#include "game/units/perks/Unit_USMarine.h"
#include "game/units/perks/Unit_WoollyMammoth.h"

void RegisterDeathPerkUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_CavemanArcher>(Animals::CavemanArcher);
    registry.Add<Unit_WoollyMammoth>(Animals::WoollyMammoth);
    registry.Add<Unit_USMarine>(Animals::USMarine);
}
