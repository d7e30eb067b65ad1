/*
 * Follows each attack with a delayed second one. StartAttack begins the normal shot and, if the
 * perk is usable, UseSpecial starts a routine that waits and then fires the animator's attack
 * trigger. The routine's handle is shared state: a new attack or death uses it to cancel a waiting
 * shot.
 */
#include "game/units/perks/Unit_SpartanArcher.h"

#include "engine/core/Time.h"
#include "engine/core/animation/Animator.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_SpartanArcher::Awake() {
    Animal_Ranged::Awake();
    if (!doubleShotFX) doubleShotFX = MakeEffectObject(*this, "DoubleShotFX");
}

void Unit_SpartanArcher::OnEnable() { SetEffectActive(doubleShotFX, false); }

void Unit_SpartanArcher::StartAttack() {
    Animal_Ranged::StartAttack();
    if (CanUsePerk()) UseSpecial();
}

void Unit_SpartanArcher::UseSpecial() {
    Animal_Ranged::UseSpecial();
    PlayPerkAudio();
    RestartEffect(doubleShotFX);
    SecondNut();
}

void Unit_SpartanArcher::SecondNut() {
    // One second shot waits at a time.
    if (secondNutRoutine) StopRoutine(secondNutRoutine);
    secondNutRoutine = {};
    if (GetGameObject().ActiveInHierarchy()) secondNutRoutine = StartRoutine(SecondNutAfterOffset(this));
}

engine::Routine Unit_SpartanArcher::SecondNutAfterOffset(Unit_SpartanArcher* self) {
    self->secondNutTimer = 0.0f;
    // The frame it starts in counts: the time is checked, then the frame's time added, then it waits.
    while (self->secondNutTimer < self->nutOffsetTime) {
        // With an offset of 0.5 and frames of 0.25 seconds, two frames are added and the trigger
        // comes on the third.
        self->secondNutTimer += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // Sets the trigger directly; going through StartAttack would queue yet another shot each time.
    if (engine::Animator* animator = self->AnimalAnimator()) animator->SetTrigger(AttackHash);
    self->secondNutRoutine = {};
}

void Unit_SpartanArcher::Die() {
    Animal_Ranged::Die();
    // A shot still waiting must not fire from a dead unit.
    if (secondNutRoutine) StopRoutine(secondNutRoutine);
    secondNutRoutine = {};
}

void Unit_SpartanArcher::Activate() {
    SetEffectActive(doubleShotFX, false);
    Animal_Ranged::Activate();
}

void Unit_SpartanArcher::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_SpartanArcher");
    read.Number("nutOffsetTime", nutOffsetTime, 0.0f);
    read.PerkAudio(*this);
}
