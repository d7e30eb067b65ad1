/*
 * Ties three animal ids to their unit classes; Unit_Platoon has no include named after it here.
 */
#include "game/units/UnitClasses.h"

#include "game/units/perks/Unit_Caveman.h"
#include "game/units/perks/Unit_Musketeer.h"

void RegisterChargeUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_Caveman>(Animals::Caveman);
    registry.Add<Unit_Musketeer>(Animals::Musketeer);
    registry.Add<Unit_Platoon>(Animals::Platoon);
}
