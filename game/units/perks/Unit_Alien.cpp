/*
 * Gives two unit types, one on the plain unit base and one on the ranged base, the same charm
 * through shared free functions. A blow runs the base damage and then MaybeCharm, which may call
 * UseSpecial; BeginCharm enters the special state, and the later perk event runs LandCharm, which
 * sends the enemies to other targets and returns the unit to moving.
 */
#include "game/units/perks/Unit_Alien.h"

#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/core/animation/Animator.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSupport.h"

namespace {

// More than the unit itself in its army, as the battle counts it.
bool HasCompany(const Unit& unit) {
    const BattleManager* battle = unit.Environment().BattleManager();
    if (battle == nullptr) return false;
    return (unit.isPlayer ? battle->PlayerArmySize() : battle->EnemyArmySize()) > 1;
}

void ReadCharmValues(Unit& unit, const engine::Json& values, float& chance) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(unit)));
    reader.Read("chanceToUsePerk", chance);
    reader.Read("perkAudio", unit.perkAudio);
    reader.ReportUnknownMembers();
}

// After the blow: a dead unit charms no one, and a charming one draws no second charm.
void MaybeCharm(Unit& unit, float chance) {
    if (unit.Dead || !unit.CanUsePerk() || unit.currentState == AnimalStates::UsingSpecial) return;
    // The draw must be strictly below the chance, so a chance of 0 never charms.
    if (PerkChancePasses(chance, false)) unit.UseSpecial();
}

void BeginCharm(Unit& unit) {
    if (!HasCompany(unit)) return;
    // Named with its class to skip virtual dispatch: a plain call would reach the override, which
    // calls BeginCharm again without end.
    unit.Unit::UseSpecial();
    unit.SetCurrentState(AnimalStates::UsingSpecial);
    if (engine::Animator* animator = unit.AnimalAnimator()) animator->SetTrigger(Unit::PerkHash);
}

void LandCharm(Unit& unit) {
    // Asked again because the last companion may have fallen since the charm began. A yes also
    // means there is a battle manager, so its use below needs no null check.
    if (HasCompany(unit)) {
        unit.PlayPerkAudio();
        // Off while the enemies look again, so that they do not pick this unit once more; it must
        // come back on after the loop.
        unit.SetTargetable(false);
        // A copy: a unit that looks for another target may change the armies' views.
        const std::vector<Unit*> enemies = unit.Environment().BattleManager()->GetEnemies(unit.isPlayer);
        for (Unit* enemy : enemies) {
            if (!enemy->IsActiveAndEnabled() || enemy->TargetAnimal() != &unit) continue;
            enemy->CheckForTarget();
            enemy->PlayCharmPFX();
        }
        unit.SetTargetable(true);
    }
    // Outside the test on purpose: a unit left alone must still leave the special state.
    unit.SetCurrentState(AnimalStates::Moving);
}

}  // namespace

void Unit_Alien::ReadPerkValues(const engine::Json& values) { ReadCharmValues(*this, values, chanceToUsePerk); }

void Unit_Alien::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)damageType;
    Unit::Damage(damageAmount, aggressor, UnitTypes::Meelee);
    MaybeCharm(*this, chanceToUsePerk);
}

void Unit_Alien::UseSpecial() { BeginCharm(*this); }

void Unit_Alien::TriggerPerkEvent() { LandCharm(*this); }

void Unit_ResistanceFighters::ReadPerkValues(const engine::Json& values) {
    ReadCharmValues(*this, values, chanceToUsePerk);
}

void Unit_ResistanceFighters::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)damageType;
    Animal_Ranged::Damage(damageAmount, aggressor, UnitTypes::Meelee);
    MaybeCharm(*this, chanceToUsePerk);
}

void Unit_ResistanceFighters::UseSpecial() { BeginCharm(*this); }

void Unit_ResistanceFighters::TriggerPerkEvent() { LandCharm(*this); }
