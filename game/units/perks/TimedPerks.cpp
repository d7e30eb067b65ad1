#include "game/units/UnitClasses.h"

void RegisterTimedPerkUnits(UnitClassRegistry& /*registry*/) {}
