#include "game/units/UnitClasses.h"

void RegisterChargeUnits(UnitClassRegistry& /*registry*/) {}
