#pragma once
// Attaching a subscription to the owner that releases it.

#include <utility>

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"
#include "game/core/DisposableObject.h"

namespace RxDisposableObjectExtensions {

// Adds `disposable` to `owner` and returns it with its own type, for chaining. T is a Disposable or a
// shared pointer to a disposable type.
template <typename T>
T AddTo(T disposable, DisposableObject::IAdd& owner) {
    owner.Add(engine::rx::Disposable(disposable));
    return disposable;
}

// The same for a plain set of subscriptions, such as the one a view gets for its binding.
template <typename T>
T AddTo(T disposable, engine::rx::CompositeDisposable& owner) {
    owner.Add(engine::rx::Disposable(disposable));
    return disposable;
}

}  // namespace RxDisposableObjectExtensions
