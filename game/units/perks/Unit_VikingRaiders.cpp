/*
 * Turns blows taken into rage and rage into a stomp. Damage starts StompRoutine when there is no
 * rage and otherwise adds to currentRage; the routine drains that shared value frame by frame and
 * calls UseSpecial when it is above the threshold. UseSpecial sets the animation trigger, and the
 * knock-back waits for TriggerPerkEvent.
 */
#include "game/units/perks/Unit_VikingRaiders.h"

#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/core/animation/Animator.h"
#include "game/battle/BattleManager.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSupport.h"

void Unit_VikingRaiders::Awake() {
    stompFX = MakePerkEffect(*this, "StompFX");
    Unit::Awake();
}

void Unit_VikingRaiders::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("rageAmountAttackAdds", rageAmountAttackAdds, PerkValueReader::Range::NotNegative);
    reader.Read("rageReductionRate", rageReductionRate, PerkValueReader::Range::NotNegative);
    reader.Read("rageToUseStomp", rageToUseStomp, PerkValueReader::Range::NotNegative);
    reader.Read("stompRadius", stompRadius, PerkValueReader::Range::NotNegative);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_VikingRaiders::Activate() {
    Unit::Activate();
    // Rage left from an earlier fight would otherwise count towards the next stomp.
    currentRage = 0.0f;
}

void Unit_VikingRaiders::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    Unit::Damage(damageAmount, aggressor, UnitTypes::Meelee);
    // Checked after the base has applied the blow, so one that ends the unit adds no rage.
    if (Dead || !CanUsePerk()) return;
    if (currentRage == 0.0f) {
        // Whatever the blow's kind: the first one starts the rage.
        if (GetGameObject().ActiveInHierarchy()) {
            stompCounterRoutine = StartRoutine(StompRoutine(this, rageAmountAttackAdds));
        }
    } else if (damageType != UnitTypes::Ranged) {
        currentRage += rageAmountAttackAdds;
    }
}

engine::Routine Unit_VikingRaiders::StompRoutine(Unit_VikingRaiders* self, float initialRage) {
    self->currentRage = initialRage;
    while (true) {
        if (self->currentRage <= 0.0f) {
            self->currentRage = 0.0f;
            co_return;
        }
        // With the defaults, a single blow's 10 drains away in 2.5 seconds. Three blows make 30,
        // which stays above 25 only while the drain has taken less than 5, so the third must land
        // within about 1.25 seconds of the first.
        self->currentRage -= engine::Time::DeltaTime() * self->rageReductionRate;
        if (self->currentRage > self->rageToUseStomp) {
            self->UseSpecial();
            // The rage is spent even when UseSpecial turned a boss away. Unless a new blow comes
            // first, the next pass sees zero and ends the routine.
            self->currentRage = 0.0f;
        }
        co_await engine::NextFrame();
    }
}

void Unit_VikingRaiders::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(PerkHash);
}

void Unit_VikingRaiders::TriggerPerkEvent() {
    if (const BattleManager* battle = Environment().BattleManager()) {
        battle->GetEnemies(isPlayer, _enemies);
        const engine::Vector3 at = Position();
        for (Unit* enemy : _enemies) {
            if (engine::Vector3::Distance(at, enemy->Position()) >= stompRadius) continue;
            // The push runs against the way the enemy itself faces, not outward from the stomp.
            enemy->KnockBackByWeight(-enemy->GetTransform().Forward(), WeightClass);
        }
    }
    PlayPerkAudio();
    RestartEffect(stompFX);
    if (IPooledEffects* effects = Environment().effects.get()) {
        if (engine::GameObject* shout = effects->EmitFX(FXTypes::Shout, Position())) {
            shout->GetTransform().SetRotation(GetTransform().Rotation());
        }
    }
}

void Unit_VikingRaiders::Die() {
    // Stopped before the base death, so this drain cannot call for a stomp from a dying unit.
    if (stompCounterRoutine) StopRoutine(stompCounterRoutine);
    stompCounterRoutine = {};
    Unit::Die();
}

void Unit_VikingRaiders::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(stompFX, false);
}
