/*
 * Links the unit's status list to its ghost look through a stream of booleans. The constructor
 * subscribes to ObserveStatusState and passes each value on to SetState; the subscription is
 * handed to the base class, which ends it on disposal.
 */
#include "game/units/status/GhostStatusEffectVisualizer.h"

#include <utility>

#include "engine/core/reactive/CompositeDisposable.h"

GhostStatusEffectVisualizer::GhostStatusEffectVisualizer(std::shared_ptr<IUnitGhostEffect> ghostEffect,
                                                         std::shared_ptr<IUnitStatusEffectsList> statusEffectsList) {
    // The list is kept by address in the stream: hold it for as long as the subscription runs.
    Add(ObserveStatusState(StatusEffect::Ghost, statusEffectsList->ActiveStatuses())
            .Subscribe([ghost = std::move(ghostEffect), list = std::move(statusEffectsList)](bool active) {
                ghost->SetState(active);
            }));
}

engine::rx::Observable<bool> GhostStatusEffectVisualizer::ObserveStatusState(
    StatusEffect status, const engine::rx::IReadOnlyReactiveCollection<StatusEffect>& statuses) {
    const engine::rx::IReadOnlyReactiveCollection<StatusEffect>* list = &statuses;
    // Nothing is read or watched until someone subscribes; each subscriber then gets its own
    // starting values and its own pair of subscriptions.
    return engine::rx::Observable<bool>::Create([status, list](const engine::rx::ObserverPtr<bool>& observer) {
        auto subscriptions = std::make_shared<engine::rx::CompositeDisposable>();
        // False comes first so that a subscriber has a value even for an empty list; a list
        // already holding the status gives false, then true.
        observer->OnNext(false);
        for (const StatusEffect present : *list) {
            if (present == status) observer->OnNext(true);
        }
        subscriptions->Add(list->ObserveAdd().Subscribe(
            [status, observer](const engine::rx::CollectionAddEvent<StatusEffect>& e) {
                if (e.Value == status) observer->OnNext(true);
            }));
        subscriptions->Add(list->ObserveRemove().Subscribe(
            [status, observer](const engine::rx::CollectionRemoveEvent<StatusEffect>& e) {
                if (e.Value == status) observer->OnNext(false);
            }));
        // Disposing this one handle ends both the add and the remove subscription.
        return engine::rx::Disposable(subscriptions);
    });
}
