/*
 * Counts grants per status so that overlapping buffs share one entry in the status list.
 */
#include "game/units/buffs/BuffStatusEffectHandler.h"

#include <cstddef>

#include "game/units/buffs/IBuffData.h"

namespace {

bool IsKnown(StatusEffect status) { return engine::IsDefinedEnumValue(status); }

std::size_t IndexOf(StatusEffect status) { return static_cast<std::size_t>(engine::ToUnderlying(status)); }

}  // namespace

void BuffStatusEffectHandler::ApplyEffects(const IBuffData& buff) {
    for (const StatusEffect status : buff.StatusEffects()) {
        // The value becomes an array index, so an undefined status must be dropped before it
        // reaches _grants.
        if (!IsKnown(status)) continue;
        ++_grants[IndexOf(status)];
        (void)_statusEffectsList->Add(status);
    }
}

void BuffStatusEffectHandler::RemoveEffects(const IBuffData& buff) {
    for (const StatusEffect status : buff.StatusEffects()) {
        if (!IsKnown(status)) continue;
        int& grants = _grants[IndexOf(status)];
        if (grants > 0) --grants;
        // With two buffs granting one status the count goes 2, 1, 0, and the first removal leaves
        // the list alone.
        if (grants == 0) (void)_statusEffectsList->Remove(status);
    }
}
