/*
 * Applies an ability to the units inside a sphere. Cast collects colliders, narrows them to
 * distinct units on a targeted side and passes each to ApplyTo, which deals damage, then heals,
 * then adds the buff. The collider buffer and the hit list are static and shared by all casters,
 * so one cast has to finish before the next begins.
 */
#include "game/units/abilities/ArealAbilityCaster.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/Physics.h"
#include "game/core/Logger.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/Unit.h"
#include "game/units/UnitFacade.h"
#include "game/units/buffs/IBuffData.h"

std::array<engine::Collider*, ArealAbilityCaster::SphereCastBufferSize> ArealAbilityCaster::CollidersBuffer{};
std::vector<const Unit*> ArealAbilityCaster::UnitsHit;

namespace {

// Additives as health plus multiplicatives (summed, not multiplied) as shares of the unit's maximum health.
float SummedAmount(const std::vector<Modifier>& modifiers, const Unit& unit) {
    float additive = 0.0f;
    float share = 0.0f;
    for (const Modifier& modifier : modifiers) {
        (modifier.Type == AccumulationType::Additive ? additive : share) += modifier.Value;
    }
    return additive + share * static_cast<float>(unit.CurrentMaxHP());
}

}  // namespace

void ArealAbilityCaster::Cast(const ArealAbilityInfo& ability, engine::Vector3 position) {
    const int count = engine::Physics::OverlapSphereNonAlloc(position, ability.Radius,
                                                              std::span<engine::Collider*>(CollidersBuffer));
    UnitsHit.clear();
    // Only the first count entries belong to this cast; later ones may be left from an earlier,
    // larger result.
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = CollidersBuffer[static_cast<std::size_t>(i)];
        UnitFacade* facade = collider != nullptr ? collider->GetGameObject().GetComponent<UnitFacade>() : nullptr;
        Unit* unit = facade != nullptr ? facade->Unit() : nullptr;
        if (unit == nullptr) continue;
        const AbilityTargets side = unit->isPlayer ? AbilityTargets::Ally : AbilityTargets::Hostile;
        if (!HasTarget(ability.Targets, side)) continue;
        // A unit can be found through several colliders, and without this check it would be hit
        // once for each.
        if (std::find(UnitsHit.begin(), UnitsHit.end(), unit) != UnitsHit.end()) continue;
        UnitsHit.push_back(unit);
        ApplyTo(ability, *unit, *facade);
    }
    // Played once per cast, even when no unit was hit.
    engine::Audio::Player().Play(ability.CastAudioId, 0.5f, 0.0f);
}

void ArealAbilityCaster::ApplyTo(const ArealAbilityInfo& ability, Unit& unit, UnitFacade& facade) const {
    std::shared_ptr<const IBuffData> buff = _buffsRegistry ? _buffsRegistry->GetById(ability.BuffId) : nullptr;
    // Dealt even when it sums to 0, so the unit's reactions to damage run.
    if (!ability.InstantDamage.empty()) {
        unit.Damage(SummedAmount(ability.InstantDamage, unit), nullptr, UnitTypes::Meelee);
    }
    // A unit that this cast killed takes no healing or buff into its death.
    if (unit.Dead) return;
    // The amount is worked out after the damage, from the maximum health the unit has at that
    // moment.
    if (!ability.InstantHeal.empty()) unit.Heal(SummedAmount(ability.InstantHeal, unit));
    // A missing buff is reported only here, so the damage and healing have already been applied.
    if (!buff) {
        Logger::DebugLog(*this, "Buff with id " + ability.BuffId + " not found");
        return;
    }
    if (const std::shared_ptr<IUnitBuffs>& buffs = facade.UnitBuffs()) buffs->AddBuff(buff, ability.BuffDuration);
}
