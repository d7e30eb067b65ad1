#include "game/units/UnitClasses.h"

#include "game/units/perks/Unit_ArmoredVehicle.h"
#include "game/units/perks/Unit_KingVarkon.h"
#include "game/units/perks/Unit_SpaceJet.h"
#include "game/units/perks/Unit_Totem.h"
#include "game/units/perks/Unit_Zombie.h"

void RegisterTimedPerkUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_KingVarkon>(Animals::KingVarkon);
    registry.Add<Unit_Zombie>(Animals::Zombie);
    registry.Add<Unit_SpaceJet>(Animals::SpaceJet);
    registry.Add<Unit_ArmoredVehicle>(Animals::ArmoredCar);
    registry.Add<Unit_BlackHawk>(Animals::BlackHawk);
    registry.Add<Unit_Totem>(Animals::TotemAttack);
    registry.Add<Unit_Totem>(Animals::TotemResurrection);
    registry.Add<Unit_Totem>(Animals::TotemSpikes);
}
