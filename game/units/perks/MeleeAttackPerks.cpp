/*
 * Ties nine animal ids to their unit classes in the given registry.
 */
#include "game/units/UnitClasses.h"

#include "game/units/perks/Unit_AntiRiotSquad.h"
#include "game/units/perks/Unit_KnightsTemplar.h"
#include "game/units/perks/Unit_LanceKnight.h"
#include "game/units/perks/Unit_PirateCrew.h"
#include "game/units/perks/Unit_Robot.h"
#include "game/units/perks/Unit_Samurai.h"
#include "game/units/perks/Unit_SpartanArmy.h"

void RegisterMeleeAttackPerkUnits(UnitClassRegistry& registry) {
    registry.Add<Unit_AntiRiotSquad>(Animals::AntiRiotSquad);
    // Unit_PersianSpearmen has no include named after it, so its definition arrives through one of
    // the headers above; removing an include that seems unneeded can break this line or the
    // Unit_TRex one.
    registry.Add<Unit_PersianSpearmen>(Animals::PersianSpearmen);
    registry.Add<Unit_PirateCrew>(Animals::PirateCrew);
    registry.Add<Unit_SpartanArmy>(Animals::SpartanArmy);
    registry.Add<Unit_TRex>(Animals::Trex);
    registry.Add<Unit_KnightsTemplar>(Animals::KnightsTemplar);
    registry.Add<Unit_LanceKnight>(Animals::LanceKnight);
    registry.Add<Unit_Robot>(Animals::Robot);
    registry.Add<Unit_Samurai>(Animals::Samurai);
}
