/*
 * Registers the units of this perk group in the registry it is handed. Most kinds map straight to
 * a class, while the three totem kinds share one class and differ in the components that a factory
 * adds first.
 */
#include "game/units/UnitClasses.h"

#include "game/units/perks/Unit_ArmoredVehicle.h"
#include "game/units/perks/Unit_KingVarkon.h"
#include "game/units/perks/Unit_SpaceJet.h"
#include "game/units/perks/Unit_Totem.h"
#include "game/units/perks/Unit_Zombie.h"
#include "game/units/totems/TotemUnitTemplates.h"

void RegisterTimedPerkUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_KingVarkon>(Animals::KingVarkon);
    registry.Add<Unit_Zombie>(Animals::Zombie);
    registry.Add<Unit_SpaceJet>(Animals::SpaceJet);
    registry.Add<Unit_ArmoredVehicle>(Animals::ArmoredCar);
    registry.Add<Unit_BlackHawk>(Animals::BlackHawk);
    // A totem's object also carries its zone and effect installers, added before the unit's context
    // installs them.
    for (Animals kind : {Animals::TotemAttack, Animals::TotemResurrection, Animals::TotemSpikes}) {
        // The kind is captured by value because the factory may run after the loop variable is
        // gone.
        registry.Add(kind, [kind](engine::GameObject& go) -> Unit* {
            (void)TotemUnitTemplates::Default().AddTotemComponents(go, kind);
            return go.AddComponent<Unit_Totem>();
        });
    }
}
