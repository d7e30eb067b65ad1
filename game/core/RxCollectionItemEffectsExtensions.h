#pragma once
// Effects run for each item of a reactive collection, and undone when the item leaves it.

#include <algorithm>
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/ReactiveCollection.h"

namespace RxCollectionItemEffectsExtensions {

// The disposable of each item's effect, keyed by the item. An item stands in the collection at most once at a
// time; the items are compared with ==, so a handle or pointer needs no hash.
template <typename T>
using ItemSubscriptions = std::vector<std::pair<T, engine::rx::Disposable>>;

// Runs effect(index, item), keeps its disposable in `disposables` and records it under `item`.
template <typename T, typename Effect>
void ExecuteEffectOnItem(int index, const T& item, Effect& effect, ItemSubscriptions<T>& subscriptions,
                         engine::rx::CompositeDisposable& disposables) {
    engine::rx::Disposable disposable = effect(index, item);
    disposables.Add(disposable);
    const auto found = std::find_if(subscriptions.begin(), subscriptions.end(),
                                    [&item](const auto& entry) { return entry.first == item; });
    if (found != subscriptions.end()) {
        found->second = std::move(disposable);
        return;
    }
    subscriptions.emplace_back(item, std::move(disposable));
}

// effect(index, item) for every element in position order, then for every later add. Returns the
// subscription to the add events only: removals, replacements and resets are not followed.
template <typename T, typename Effect>
    requires std::is_void_v<std::invoke_result_t<Effect&, int, const T&>>
[[nodiscard]] engine::rx::Disposable SubscribeToItems(const engine::rx::IReadOnlyReactiveCollection<T>& collection,
                                                      Effect effect) {
    for (int i = 0; i < collection.Count(); ++i) effect(i, collection[i]);
    return collection.ObserveAdd().Subscribe(
        [effect](const engine::rx::CollectionAddEvent<T>& e) mutable { effect(e.Index, e.Value); });
}

// effect(index, item) returns a disposable that undoes the effect: it runs for every element and every later
// add, and its disposable is released when that item is removed, when the collection is reset and when the
// returned disposable is released. Replacements and moves are not followed.
template <typename T, typename Effect>
    requires std::convertible_to<std::invoke_result_t<Effect&, int, const T&>, engine::rx::Disposable>
[[nodiscard]] engine::rx::Disposable SubscribeToItems(const engine::rx::IReadOnlyReactiveCollection<T>& collection,
                                                      Effect effect) {
    struct State {
        explicit State(Effect e) : Run(std::move(e)) {}
        Effect Run;
        ItemSubscriptions<T> Subscriptions;
        engine::rx::CompositeDisposable Disposables;
    };
    auto state = std::make_shared<State>(std::move(effect));
    for (int i = 0; i < collection.Count(); ++i) {
        ExecuteEffectOnItem(i, collection[i], state->Run, state->Subscriptions, state->Disposables);
    }
    state->Disposables.Add(collection.ObserveAdd().Subscribe([state](const engine::rx::CollectionAddEvent<T>& e) {
        ExecuteEffectOnItem(e.Index, e.Value, state->Run, state->Subscriptions, state->Disposables);
    }));
    state->Disposables.Add(
        collection.ObserveRemove().Subscribe([state](const engine::rx::CollectionRemoveEvent<T>& e) {
            auto& subscriptions = state->Subscriptions;
            const auto found = std::find_if(subscriptions.begin(), subscriptions.end(),
                                            [&e](const auto& entry) { return entry.first == e.Value; });
            if (found == subscriptions.end()) return;
            const engine::rx::Disposable released = found->second;
            subscriptions.erase(found);
            // Out of the composite too, so that items coming and going do not grow it for the whole subscription.
            if (!state->Disposables.Remove(released)) released.Dispose();
        }));
    state->Disposables.Add(collection.ObserveReset().Subscribe([state](engine::rx::Unit) {
        for (const auto& entry : std::exchange(state->Subscriptions, {})) {
            if (!state->Disposables.Remove(entry.second)) entry.second.Dispose();
        }
    }));
    return std::shared_ptr<engine::rx::CompositeDisposable>(state, &state->Disposables);
}

}  // namespace RxCollectionItemEffectsExtensions
