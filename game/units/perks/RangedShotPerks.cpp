#include "game/units/UnitClasses.h"

void RegisterRangedShotPerkUnits(UnitClassRegistry& /*registry*/) {}
