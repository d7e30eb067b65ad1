#pragma once
// An observer of one position of a reactive collection.

#include <vector>

#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/Unit.h"

namespace RxCollectionObserveExtensions {

// The element at `index` (0 or more) of `source`, null while `index` is at or beyond the end. Read at
// subscription and after every add, remove, replace and reset (moves are not followed); a reading is
// published only when it is another object than the one before, starting from null. So the current
// element comes at once when there is one, and each later change, to null included, comes once.
// T is pointer-like. The stream reads `source` by address: subscribe to it only while `source` lives.
template <typename T>
[[nodiscard]] engine::rx::Observable<T> ObserveIndex(const engine::rx::IReadOnlyReactiveCollection<T>& source,
                                                     int index) {
    const engine::rx::IReadOnlyReactiveCollection<T>* collection = &source;
    const engine::rx::Observable<engine::rx::Unit> changes = engine::rx::Observable<engine::rx::Unit>::Merge({
        source.ObserveAdd().AsUnitObservable(),
        source.ObserveRemove().AsUnitObservable(),
        source.ObserveReplace().AsUnitObservable(),
        source.ObserveReset(),
    });
    return changes.StartWith(engine::rx::Unit{})
        .Select([collection, index](engine::rx::Unit) {
            return index < collection->Count() ? (*collection)[index] : T();
        })
        .StartWith(T())
        .Pairwise()
        .Where([](const engine::rx::Pair<T>& pair) { return !(pair.Previous == pair.Current); })
        .Select([](const engine::rx::Pair<T>& pair) { return pair.Current; });
}

}  // namespace RxCollectionObserveExtensions
