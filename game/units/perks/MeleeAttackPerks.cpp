#include "game/units/UnitClasses.h"

void RegisterMeleeAttackPerkUnits(UnitClassRegistry& /*registry*/) {}
