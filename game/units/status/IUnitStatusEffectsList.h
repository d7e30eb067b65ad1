#pragma once
// The statuses a unit carries, each at most once, in order of addition.

#include "engine/core/reactive/ReactiveCollection.h"
#include "game/units/status/StatusEffect.h"

class IUnitStatusEffectsList {
public:
    virtual ~IUnitStatusEffectsList() = default;
    [[nodiscard]] virtual const engine::rx::IReadOnlyReactiveCollection<StatusEffect>& ActiveStatuses() const = 0;
    // False when the status is already there.
    virtual bool Add(StatusEffect status) = 0;
    // False when the status is not there.
    virtual bool Remove(StatusEffect status) = 0;
    // Clears the list with one reset notification.
    virtual void RemoveAll() = 0;
};
