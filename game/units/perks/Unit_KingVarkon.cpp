/*
 * Keeps a shout clock for the unit and turns each full period into a buff for allies nearby.
 * Activate starts BarkRoutine, which adds up frame time and calls UseSpecial once barkTime is
 * reached. UseSpecial just starts the animation; TriggerPerkEvent later applies the buff and shows
 * the effects. The stored routine handle is what keeps a single clock running, so code that starts
 * or ends the clock must keep it current.
 */
#include "game/units/perks/Unit_KingVarkon.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/di/Container.h"
#include "game/battle/BattleManager.h"
#include "game/core/Logger.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "game/units/perks/PerkSetup.h"

void Unit_KingVarkon::Construct(std::shared_ptr<IBuffsDispatcher> buffsDispatcher) {
    _buffsDispatcher = std::move(buffsDispatcher);
}

void Unit_KingVarkon::Awake() {
    Unit::Awake();
    barkFX = perk_setup::MakeEffect(*this, "BarkFX");
}

void Unit_KingVarkon::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "barkTime", barkTime, *this);
    perk_setup::Read(values, "barkRadius", barkRadius, *this);
    perk_setup::Read(values, "barkEffectLength", barkEffectLength, *this);
    perk_setup::Read(values, "buffId", _buffId, *this);
    perk_setup::ReadSounds(values, *this);
}

void Unit_KingVarkon::Activate() {
    Unit::Activate();
    if (!CanUsePerk()) return;
    // A second activation within one frame must not leave two clocks running.
    if (barkTimerRoutine) StopRoutine(barkTimerRoutine);
    barkTimerRoutine = StartRoutine(BarkRoutine(this));
}

engine::Routine Unit_KingVarkon::BarkRoutine(Unit_KingVarkon* self) {
    while (self->active) {
        self->barkTimer += engine::Time::DeltaTime();
        if (self->barkTimer >= self->barkTime) {
            self->UseSpecial();
            // Set to zero, not reduced by barkTime: with a barkTime of 6 and a timer at 6.02, the
            // next period starts from 0 and the 0.02 is dropped.
            self->barkTimer = 0.0f;
        }
        co_await engine::NextFrame();
    }
    // Reached once the unit is no longer active. Clearing the handle keeps a later Activate from
    // trying to stop a routine that has already ended.
    self->barkTimerRoutine = {};
}

void Unit_KingVarkon::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    PlayPerkAnimation(false);  // the shout's sound comes with its event
}

void Unit_KingVarkon::TriggerPerkEvent() {
    if (BattleManager* battle = Environment().BattleManager()) {
        IBuffsDispatcher* dispatcher = Dispatcher();
        const engine::Vector3 own = Position();
        for (Unit* ally : battle->GetFriendlies(isPlayer)) {
            // Without a dispatcher the shout keeps its effect and sound and leaves out just the
            // buffs. The distance test below is strict, so an ally at exactly barkRadius gets
            // nothing.
            if (ally == this || dispatcher == nullptr) continue;
            if (engine::Vector3::Distance(own, ally->Position()) < barkRadius) {
                dispatcher->ApplyBuff(*ally, _buffId, barkEffectLength);
            }
        }
    }
    RestartEffect(barkFX);
    PlayPerkAudio();
    if (IPooledEffects* effects = Environment().effects.get()) {
        if (engine::GameObject* shout = effects->EmitFX(FXTypes::Shout, Position())) {
            shout->GetTransform().SetRotation(GetTransform().Rotation());
        }
    }
}

void Unit_KingVarkon::Die() {
    Unit::Die();
    // A death that an overrider took over (a resurrection) leaves the unit fighting, clock and all.
    if (!Dead) return;
    if (barkTimerRoutine) StopRoutine(barkTimerRoutine);
    barkTimerRoutine = {};
}

void Unit_KingVarkon::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(barkFX, false);
}

IBuffsDispatcher* Unit_KingVarkon::Dispatcher() {
    if (!_buffsDispatcher && DiContainer()) _buffsDispatcher = DiContainer()->TryResolve<IBuffsDispatcher>();
    if (!_buffsDispatcher && !_missingDispatcherReported) {
        _missingDispatcherReported = true;
        Logger::DebugLogWarning(*this, "No buffs dispatcher reaches " + GetGameObject().Name() +
                                           ": its shouts buff no one");
    }
    return _buffsDispatcher.get();
}
