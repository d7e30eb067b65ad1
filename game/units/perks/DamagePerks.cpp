/*
 * Ties four animal ids to their unit classes in the given registry. Names can differ:
 * Unit_SabreTooth serves the id SabreToothTiger.
 */
#include "game/units/UnitClasses.h"

#include "game/units/perks/Unit_Alien.h"
#include "game/units/perks/Unit_SabreTooth.h"
#include "game/units/perks/Unit_VikingRaiders.h"

void RegisterDamagePerkUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_Alien>(Animals::Alien);
    registry.Add<Unit_ResistanceFighters>(Animals::ResistanceFighters);
    registry.Add<Unit_SabreTooth>(Animals::SabreToothTiger);
    registry.Add<Unit_VikingRaiders>(Animals::VikingRaiders);
}
