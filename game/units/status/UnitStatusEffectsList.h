/*
 * Keeps a unit's active statuses in one reactive collection, which callers can watch but change
 * only through Add, Remove and RemoveAll.
 */
#pragma once
// A unit's status list, filled and emptied by its buffs' status effects.

#include <tuple>

#include "engine/core/reactive/ReactiveCollection.h"
#include "game/units/status/IUnitStatusEffectsList.h"

class UnitStatusEffectsList final : public IUnitStatusEffectsList {
public:
    using Interfaces = std::tuple<IUnitStatusEffectsList>;

    // Returned by reference, so it shows later changes and must not be used after this list is
    // gone.
    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<StatusEffect>& ActiveStatuses() const override {
        return _activeStatuses;
    }
    bool Add(StatusEffect status) override;
    bool Remove(StatusEffect status) override { return _activeStatuses.Remove(status); }
    void RemoveAll() override { _activeStatuses.Clear(); }

    [[nodiscard]] bool Has(StatusEffect status) const { return _activeStatuses.Contains(status); }

private:
    engine::rx::ReactiveCollection<StatusEffect> _activeStatuses;
};
