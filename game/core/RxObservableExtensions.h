#pragma once
// Small filters and mappings of observables, and subscriptions that own what they create for each value.
// "Null" for an element means an empty pointer or a handle whose engine object is gone.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/SerialDisposable.h"
#include "engine/core/reactive/Subject.h"
#include "engine/core/reactive/Unit.h"
#include "game/core/OtherExtensions.h"

namespace RxObservableExtensions {

namespace detail {
// Null for pointer-like values; never for plain values, which cannot be null.
template <typename T>
bool IsNull(const T& value) {
    if constexpr (requires { OtherExtensions::IsSceneObjectNull(value); }) {
        return OtherExtensions::IsSceneObjectNull(value);
    } else {
        return false;
    }
}
}  // namespace detail

[[nodiscard]] inline engine::rx::Observable<bool> WhereTrue(const engine::rx::Observable<bool>& source) {
    return source.Where([](bool value) { return value; });
}

[[nodiscard]] inline engine::rx::Observable<bool> WhereFalse(const engine::rx::Observable<bool>& source) {
    return source.Where([](bool value) { return !value; });
}

template <typename T>
[[nodiscard]] engine::rx::Observable<T> WhereNotNull(const engine::rx::Observable<T>& source) {
    return source.Where([](const T& value) { return !OtherExtensions::IsSceneObjectNull(value); });
}

template <typename T>
[[nodiscard]] engine::rx::Observable<T> WhereNull(const engine::rx::Observable<T>& source) {
    return source.Where([](const T& value) { return OtherExtensions::IsSceneObjectNull(value); });
}

template <typename T>
[[nodiscard]] engine::rx::Observable<T> SelectValue(
    const engine::rx::Observable<engine::rx::CollectionAddEvent<T>>& source) {
    return source.Select([](const engine::rx::CollectionAddEvent<T>& e) { return e.Value; });
}

template <typename T>
[[nodiscard]] engine::rx::Observable<T> SelectValue(
    const engine::rx::Observable<engine::rx::CollectionRemoveEvent<T>>& source) {
    return source.Select([](const engine::rx::CollectionRemoveEvent<T>& e) { return e.Value; });
}

// `value` each time the source emits; the source's failure and completion pass through.
template <typename T, typename TR>
[[nodiscard]] engine::rx::Observable<TR> AsObservable(const engine::rx::Observable<T>& source, TR value) {
    return source.Select([value = std::move(value)](const T&) { return value; });
}

// A signal stream that never emits, and completes (or fails) when the first of `observables` does.
// The sources are subscribed now, not when the result is; those subscriptions are released when a
// subscription to the result ends. A subscriber that comes after the end receives it at once.
template <typename T>
[[nodiscard]] engine::rx::Observable<engine::rx::Unit> ToAnyCompletedObservable(
    const std::vector<engine::rx::Observable<T>>& observables) {
    const engine::rx::Subject<engine::rx::Unit> relay;
    const engine::rx::ObserverPtr<engine::rx::Unit> relayInput = relay.AsObserver();
    auto sources = std::make_shared<engine::rx::CompositeDisposable>();
    for (const engine::rx::Observable<T>& observable : observables) {
        sources->Add(observable.Subscribe(
            [](const T&) {}, [relayInput](std::exception_ptr error) { relayInput->OnError(std::move(error)); },
            [relayInput] { relayInput->OnCompleted(); }));
    }
    return relay.AsObservable().Finally([sources] { sources->Dispose(); });
}

// For each value v: disposes the product made for the previous value, then, unless v is null, makes
// produce(v). Releasing ends the subscription, then disposes the last product.
template <typename TSource, typename Produce, typename Dispose>
[[nodiscard]] engine::rx::Disposable SubscribeWithFactory(const engine::rx::Observable<TSource>& source,
                                                          Produce produce, Dispose dispose) {
    using TResult = std::decay_t<std::invoke_result_t<Produce&, const TSource&>>;
    struct State {
        std::optional<TResult> Product;
        Produce Make;
        Dispose Release;
        void DisposeProduct() {
            if (!Product.has_value()) return;
            TResult product = std::move(*Product);
            Product.reset();
            Release(product);
        }
    };
    auto state = std::make_shared<State>(State{std::nullopt, std::move(produce), std::move(dispose)});
    const engine::rx::Disposable subscription = source.Subscribe([state](const TSource& value) {
        state->DisposeProduct();
        if (!detail::IsNull(value)) state->Product = state->Make(value);
    });
    return engine::rx::Disposable::Create([subscription, state] {
        subscription.Dispose();
        state->DisposeProduct();
    });
}

// One set of inner subscriptions for the whole subscription: each value adds to it, nothing is released
// between values. Releasing ends the outer subscription, then every inner one.
template <typename T>
[[nodiscard]] engine::rx::Disposable ChainedSubscribe(
    const engine::rx::Observable<T>& source,
    std::type_identity_t<std::function<void(const T&, engine::rx::CompositeDisposable&)>> innerSubscribe) {
    auto inner = std::make_shared<engine::rx::CompositeDisposable>();
    const engine::rx::Disposable outer = source.Subscribe(
        [inner, innerSubscribe = std::move(innerSubscribe)](const T& value) { innerSubscribe(value, *inner); });
    return std::make_shared<engine::rx::CompositeDisposable>(
        std::initializer_list<engine::rx::Disposable>{outer, engine::rx::Disposable(inner)});
}

// The inner subscription of the latest value only. Releasing ends the outer subscription, then the inner one.
template <typename T>
[[nodiscard]] engine::rx::Disposable ChainedSubscribe(
    const engine::rx::Observable<T>& source,
    std::type_identity_t<std::function<engine::rx::Disposable(const T&)>> innerSubscribe) {
    auto inner = std::make_shared<engine::rx::SerialDisposable>();
    const engine::rx::Disposable outer =
        source.Subscribe([inner, innerSubscribe = std::move(innerSubscribe)](const T& value) {
            // Releases the previous inner subscription, or a busy outer stream keeps every earlier one alive.
            inner->Set(innerSubscribe(value));
        });
    return std::make_shared<engine::rx::CompositeDisposable>(
        std::initializer_list<engine::rx::Disposable>{outer, engine::rx::Disposable(inner)});
}

}  // namespace RxObservableExtensions
