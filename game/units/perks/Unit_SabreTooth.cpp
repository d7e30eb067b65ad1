/*
 * Turns some incoming blows into a sideways leap. Damage draws the chance and calls UseSpecial,
 * which sets the special state, the speed and the side; UpdateSpecial then moves the unit step by
 * step until the distance is covered and sets it moving again. The state itself is what makes
 * Damage ignore further blows.
 */
#include "game/units/perks/Unit_SabreTooth.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/units/perks/PerkSupport.h"

void Unit_SabreTooth::Awake() {
    jumpFX = MakePerkEffect(*this, "JumpFX");
    Unit::Awake();
}

void Unit_SabreTooth::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("chanceToRetreat", chanceToRetreat);
    // A leap of no length or no time would never end, and the unit would take no damage for ever.
    reader.Read("retreatDistance", retreatDistance, PerkValueReader::Range::Positive);
    reader.Read("timeForRetreat", timeForRetreat, PerkValueReader::Range::Positive);
    reader.Read("retreatCurve", retreatCurve);
    reader.Read("jumpCurve", jumpCurve);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

// In place of the unit's own: the body's idle pose is left as it is.
void Unit_SabreTooth::OnEnable() { SetEffectActive(jumpFX, false); }

void Unit_SabreTooth::OnDisable() {
    Unit::OnDisable();
    if (engine::GameObject* design = designContainer.Get()) {
        design->GetTransform().localPosition = engine::Vector3::Zero();
    }
    // A leap cut short here never reaches the end of UpdateSpecial, where the flag is otherwise
    // cleared.
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetBool(ChargingHash, false);
}

void Unit_SabreTooth::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)damageType;
    if (currentState == AnimalStates::UsingSpecial) return;
    if (!Dead && CanUsePerk() && PerkChancePasses(chanceToRetreat, true)) {
        UseSpecial();
        return;
    }
    Unit::Damage(damageAmount, aggressor, UnitTypes::Meelee);
}

void Unit_SabreTooth::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    SetCurrentState(AnimalStates::UsingSpecial);
    // The last leap left this above retreatDistance; without the reset the new one would end after
    // a single step.
    currentDistance = 0.0f;
    // With the defaults 2.5 / 0.4 gives 6.25 units per second, before the curve's factor.
    retreatSpeed = retreatDistance / timeForRetreat;
    RestartEffect(jumpFX);
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetBool(ChargingHash, true);
    // Flipped before the leap, so the first one goes left, towards negative x.
    dodgingLeft = !dodgingLeft;
    PlayPerkAudio();
}

void Unit_SabreTooth::UpdateSpecial() {
    // At the floor of 0.1 the default speed is 0.625 per second, so even a curve that is 0
    // throughout ends the leap in about 4 seconds.
    const float factor = std::max(retreatCurve.Evaluate(currentDistance / retreatDistance), minimumLeapSpeedFraction);
    currentRetreatSpeed = retreatSpeed * factor;
    const float length = StepSeconds() * currentRetreatSpeed;
    const engine::Vector3 step = engine::Vector3::Right() * (dodgingLeft ? -length : length);
    // Counts the step asked for, not the ground gained, so the leap also ends when the agent is
    // missing, disabled or blocked.
    currentDistance += step.Magnitude();
    if (engine::NavAgent* a = agent.Get(); a != nullptr && a->Enabled()) a->Move(step);
    if (currentDistance > retreatDistance) {
        if (engine::Animator* animator = animalAnimator.Get()) animator->SetBool(ChargingHash, false);
        SetCurrentState(AnimalStates::Moving);
    }
}
