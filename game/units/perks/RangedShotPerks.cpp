/*
 * Ties animal kinds to the unit classes that carry their shooting perks, in one call that fills
 * the registry it is handed. Each class is named as a template argument, so a new entry also needs
 * its header here.
 */
#include "game/units/UnitClasses.h"
#include "game/units/perks/Unit_Ballistas.h"
#include "game/units/perks/Unit_BiPlane.h"
#include "game/units/perks/Unit_Cowboy.h"
#include "game/units/perks/Unit_Gangster.h"
#include "game/units/perks/Unit_RomanEmperor.h"
#include "game/units/perks/Unit_SpartanArcher.h"
#include "game/units/perks/Unit_Tank.h"

void RegisterRangedShotPerkUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_Cowboy>(Animals::Cowboy);
    registry.Add<Unit_Gangster>(Animals::Gangster);
    registry.Add<Unit_SpartanArcher>(Animals::SpartanArchers);
    registry.Add<Unit_Tank>(Animals::Tank);
    registry.Add<Unit_Ballistas>(Animals::Ballistas);
    registry.Add<Unit_BiPlane>(Animals::BiPlane);
    registry.Add<Unit_RomanEmperor>(Animals::RomanEmperor);
}
