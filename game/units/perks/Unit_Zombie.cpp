#include "game/units/perks/Unit_Zombie.h"

#include "engine/core/Time.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSetup.h"

void Unit_Zombie::Awake() {
    Unit::Awake();
    honkFX = perk_setup::MakeEffect(*this, "HonkFX");
}

void Unit_Zombie::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "honkTime", honkTime, *this);
    perk_setup::Read(values, "honkRadius", honkRadius, *this);
    perk_setup::Read(values, "honkStunLevel", honkStunLevel, *this);
    perk_setup::ReadSounds(values, *this);
}

void Unit_Zombie::Activate() {
    Unit::Activate();
    if (!CanUsePerk()) return;
    // A second activation within one frame must not leave two clocks running.
    if (honkTimerRoutine) StopRoutine(honkTimerRoutine);
    honkTimerRoutine = StartRoutine(HonkRoutine(this));
}

engine::Routine Unit_Zombie::HonkRoutine(Unit_Zombie* self) {
    while (self->active) {
        self->honkTimer += engine::Time::DeltaTime();
        if (self->honkTimer >= self->honkTime) {
            self->UseSpecial();
            self->honkTimer = 0.0f;
        }
        co_await engine::NextFrame();
    }
    self->honkTimerRoutine = {};
}

void Unit_Zombie::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    PlayPerkAnimation(false);
}

void Unit_Zombie::TriggerPerkEvent() {
    if (BattleManager* battle = Environment().BattleManager()) {
        battle->GetEnemies(isPlayer, _enemies);
        const engine::Vector3 own = Position();
        const float seconds = StunSeconds(honkStunLevel);
        // Stun refuses bosses, units in their special, stunned units and units still immune.
        for (Unit* enemy : _enemies) {
            if (engine::Vector3::Distance(own, enemy->Position()) < honkRadius) enemy->Stun(seconds);
        }
    }
    RestartEffect(honkFX);
    PlayPerkAudio();
}

void Unit_Zombie::Die() {
    Unit::Die();
    // A death that an overrider took over (a resurrection) leaves the unit fighting, clock and all.
    if (!Dead) return;
    if (honkTimerRoutine) StopRoutine(honkTimerRoutine);
    honkTimerRoutine = {};
}

void Unit_Zombie::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(honkFX, false);
}
