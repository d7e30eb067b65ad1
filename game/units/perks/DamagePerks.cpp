#include "game/units/UnitClasses.h"

void RegisterDamagePerkUnits(UnitClassRegistry& /*registry*/) {}
