#include "game/units/UnitClasses.h"

void RegisterBurrowingUnits(UnitClassRegistry& /*registry*/) {}
