/*
 * One random roll per attack decides between the ranged base's attack and the perk animation,
 * whose event switches on the rend effect and hands the debuff to a buffs dispatcher.
 */
#include "game/units/perks/Unit_Gangster.h"

#include "engine/core/Random.h"
#include "engine/core/di/Container.h"
#include "game/core/Logger.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_Gangster::Awake() {
    Animal_Ranged::Awake();
    if (!rendFX) rendFX = MakeEffectObject(*this, "RendFX");
}

void Unit_Gangster::OnDisable() {
    Animal_Ranged::OnDisable();
    SetEffectActive(rendFX, false);
}

void Unit_Gangster::StartAttack() {
    if (CanUsePerk() && engine::Random::Value() <= ModifiedChanceForPerk(chanceToRend)) {
        UseSpecial();
        return;
    }
    Animal_Ranged::StartAttack();
}

void Unit_Gangster::UseSpecial() {
    Animal_Ranged::UseSpecial();
    PlayPerkAnimation(true);
}

void Unit_Gangster::TriggerPerkEvent() {
    SetEffectActive(rendFX, true);
    Unit* target = TargetAnimal();
    // Checked before the dispatcher is looked up, so a rend without a target or a buff id does not
    // cause the missing-dispatcher report.
    if (target == nullptr || _buffId.empty()) return;
    if (IBuffsDispatcher* dispatcher = Dispatcher()) dispatcher->ApplyBuff(*target, _buffId, debuffLength);
}

IBuffsDispatcher* Unit_Gangster::Dispatcher() {
    // A failed lookup is repeated at the next rend, so a dispatcher that the container can resolve
    // later is still found, while the error is logged once per unit.
    if (!_buffsDispatcher && DiContainer()) _buffsDispatcher = DiContainer()->TryResolve<IBuffsDispatcher>();
    if (!_buffsDispatcher && !_reportedNoDispatcher) {
        _reportedNoDispatcher = true;
        Logger::DebugLogError("Unit_Gangster", "No buffs dispatcher reaches this gangster; its rends apply no debuff");
    }
    return _buffsDispatcher.get();
}

void Unit_Gangster::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_Gangster");
    read.Chance("chanceToRend", chanceToRend);
    read.Text("buffId", _buffId);
    read.Number("debuffLength", debuffLength, 0.0f);
    read.PerkAudio(*this);
}
