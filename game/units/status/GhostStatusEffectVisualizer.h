#pragma once
// Turns the unit's ghost look on while its status list holds Ghost and off when Ghost is removed. Made
// with the unit's container; its one subscription ends when the container disposes it.

#include <memory>
#include <tuple>

#include "engine/core/di/Lifecycle.h"
#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "game/core/DisposableObject.h"
#include "game/units/status/IUnitGhostEffect.h"
#include "game/units/status/IUnitStatusEffectsList.h"

class GhostStatusEffectVisualizer final : public DisposableObject, public engine::di::IDisposableService {
public:
    using Dependencies = std::tuple<IUnitGhostEffect, IUnitStatusEffectsList>;

    GhostStatusEffectVisualizer(std::shared_ptr<IUnitGhostEffect> ghostEffect,
                                std::shared_ptr<IUnitStatusEffectsList> statusEffectsList);

    void Dispose() override { DisposableObject::Dispose(); }

    // On subscription false, then true for each element already equal to the status; afterwards true for
    // each addition of the status and false for each removal of it. A reset of the list yields nothing.
    // The list must outlive the subscription.
    [[nodiscard]] static engine::rx::Observable<bool> ObserveStatusState(
        StatusEffect status, const engine::rx::IReadOnlyReactiveCollection<StatusEffect>& statuses);
};
