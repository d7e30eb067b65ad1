/*
 * Runs a charge as a small state machine inside the special state. Activate starts a delayed
 * routine that calls UseSpecial; UpdateSpecial then counts the charge-up, steers the run and
 * strikes once the target is close. FinishHit ends the charge, after the strike or when GetTarget
 * finds the new target out of reach, and undoes the effect, sound loop and animation flag set on
 * the way.
 */
#include "game/units/perks/Unit_Caveman.h"

#include "engine/core/Random.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/battle/BattleManager.h"
#include "game/core/MasterManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/perks/PerkSetup.h"

void Unit_Caveman::Awake() {
    Unit::Awake();
    rushFx = perk_setup::MakeEffect(*this, "RushFx");
}

void Unit_Caveman::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "chargeRunSpeed", chargeRunSpeed, *this);
    perk_setup::Read(values, "chargeupLength", chargeupLength, *this);
    perk_setup::Read(values, "chargeDelayMin", chargeDelayMin, *this);
    perk_setup::Read(values, "chargeDelayMax", chargeDelayMax, *this);
    perk_setup::Read(values, "chargeFinalAttackRangeModifier", chargeFinalAttackRangeModifier, *this);
    perk_setup::Read(values, "timeBetweenTargetUpdates", timeBetweenTargetUpdates, *this);
    perk_setup::ReadSounds(values, *this);
}

void Unit_Caveman::Activate() {
    Unit::Activate();
    // The timer is reset here and not at the start of a charge, so each activation begins with a
    // full charge-up.
    chargeupTimer = 0.0f;
    if (CanUsePerk()) (void)StartRoutine(StartSpecialAfterDelay(this));
}

engine::Routine Unit_Caveman::StartSpecialAfterDelay(Unit_Caveman* self) {
    co_await engine::WaitForSeconds(engine::Random::Range(self->chargeDelayMin, self->chargeDelayMax));
    // A unit that left the battle meanwhile does not charge on its own.
    if (self->active && !self->Dead) self->UseSpecial();
}

void Unit_Caveman::UseSpecial() {
    // A boss never charges, although its delay routine still runs.
    if (IsBoss()) return;
    Unit::UseSpecial();
    SetCurrentState(AnimalStates::UsingSpecial);
    StartChargingUp();
}

void Unit_Caveman::StartChargingUp() {
    currentSpecialState = BoarSpecialState::ChargeUp;
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, true);
    SetEffectActive(rushFx, true);
    PlayPerkAudio();
}

void Unit_Caveman::UpdateSpecial() {
    switch (currentSpecialState) {
        case BoarSpecialState::ChargeUp: UpdateCharge(); break;
        case BoarSpecialState::Running: UpdateRunning(); break;
        case BoarSpecialState::Hit: break;
    }
}

void Unit_Caveman::UpdateCharge() {
    chargeupTimer += StepSeconds();
    // At the default 0.5 seconds and steps of 0.1, the run starts after about five steps.
    if (chargeupTimer >= chargeupLength) StartRunning();
}

void Unit_Caveman::StartRunning() {
    currentSpecialState = BoarSpecialState::Running;
    ToggleFX(AnimalPFX::Walk, true);
    if (engine::NavAgent* a = Agent()) {
        a->updatePosition = true;
        a->speed = chargeRunSpeed;
    }
    TogglePerkAudioLoop(true);
    // Called after the state is set to Running, because GetTarget treats the charge-up differently
    // and would not end the charge during it.
    CheckForTarget();
}

void Unit_Caveman::UpdateRunning() {
    timeSinceLastUpdate += StepSeconds();
    // Targets and path are renewed only at this interval, while the distance to strike is measured
    // on every step.
    if (timeSinceLastUpdate > timeBetweenTargetUpdates) {
        CheckForTarget();
        CheckIfAnyEnemyIsInRange();
        TrySetDestination(targetPosition);
        timeSinceLastUpdate = 0.0f;
    }
    // The re-targeting may have ended the charge.
    if (currentState != AnimalStates::UsingSpecial) return;
    const Unit* target = TargetAnimal();
    if (target == nullptr) return;
    // With an attack range of 2 and the default 1.2, the strike comes at a distance of 2.4 or
    // less.
    if (engine::Vector3::Distance(Position(), target->Position()) <= targetAttackRange * chargeFinalAttackRangeModifier) {
        Hit();
    }
}

void Unit_Caveman::Hit() {
    // The pointer is kept across Attack, so the knockback goes to the unit that was struck even if
    // the target changes meanwhile.
    if (Unit* target = TargetAnimal()) {
        Attack();
        // A blow that killed sends no one flying.
        if (!target->Dead) target->KnockBackByWeight(GetTransform().Forward(), WeightClass);
    }
    // Runs with or without a target, so the charge ends in both cases.
    FinishHit();
}

void Unit_Caveman::FinishHit() {
    ToggleFX(AnimalPFX::Walk, false);
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, false);
    TogglePerkAudioLoop(false);
    // Leaving the special state is what stops UpdateRunning from going on to a strike.
    SetCurrentState(AnimalStates::Moving);
    SetEffectActive(rushFx, false);
}

void Unit_Caveman::GetTarget() {
    SetTargetAnimal(FindTarget());
    const Unit* target = TargetAnimal();
    if (target == nullptr) {
        // A menu unit without a target just stays as it is; in a battle, no target left means that
        // the battle is over and its winner is worked out.
        if (isMenuAnimal()) return;
        if (BattleManager* battle = Environment().BattleManager()) {
            battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
        }
        SetCurrentState(AnimalStates::Idle);
        return;
    }
    // The charge state starts as ChargeUp, so a unit that has not run yet is left alone here.
    // After that, with a range of 2, a new target at distance 5 ends the charge.
    if (currentSpecialState != BoarSpecialState::ChargeUp && currentState != AnimalStates::Moving &&
        engine::Vector3::Distance(Position(), target->Position()) > targetAttackRange) {
        FinishHit();
    }
}

void Unit_Caveman::OnDisable() {
    Unit::OnDisable();
    // While the game quits, the effect and the sound loop are left untouched.
    if (MasterManager::Quitting()) return;
    SetEffectActive(rushFx, false);
    TogglePerkAudioLoop(false);
}
