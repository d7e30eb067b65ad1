#include "game/units/UnitClasses.h"

void RegisterDeathPerkUnits(UnitClassRegistry& /*registry*/) {}
