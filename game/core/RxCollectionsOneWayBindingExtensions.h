#pragma once
// One-way bindings that mirror a reactive collection into a list, kept in step by position. The target may
// be a std::vector or a ReactiveCollection (which then reports the mirrored changes itself). Nobody else may
// change the target while it is bound, and it must outlive the binding: the binding keeps it by address.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/ReactiveCollection.h"

namespace RxCollectionsOneWayBindingExtensions {

namespace detail {

// The few list operations a binding needs, for the two kinds of target.
template <typename T>
int Count(const std::vector<T>& list) {
    return static_cast<int>(list.size());
}
template <typename T>
int Count(const engine::rx::ReactiveCollection<T>& list) {
    return list.Count();
}
template <typename T>
void Insert(std::vector<T>& list, int index, T item) {
    list.insert(list.begin() + index, std::move(item));
}
template <typename T>
void Insert(engine::rx::ReactiveCollection<T>& list, int index, T item) {
    list.Insert(index, std::move(item));
}
template <typename T>
T TakeAt(std::vector<T>& list, int index) {
    T item = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return item;
}
template <typename T>
T TakeAt(engine::rx::ReactiveCollection<T>& list, int index) {
    T item = list[index];
    list.RemoveAt(index);
    return item;
}
template <typename T>
const T& At(const std::vector<T>& list, int index) {
    return list[static_cast<std::size_t>(index)];
}
template <typename T>
const T& At(const engine::rx::ReactiveCollection<T>& list, int index) {
    return list[index];
}
template <typename T>
void Clear(std::vector<T>& list) {
    list.clear();
}
template <typename T>
void Clear(engine::rx::ReactiveCollection<T>& list) {
    list.Clear();
}
template <typename T>
void RemoveFirst(std::vector<T>& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}
template <typename T>
void RemoveFirst(engine::rx::ReactiveCollection<T>& list, const T& item) {
    list.Remove(item);
}

template <typename List>
using ElementOf = std::decay_t<decltype(At(std::declval<const List&>(), 0))>;

template <typename T>
struct HandleElement {};
template <typename T>
struct HandleElement<engine::Handle<T>> {
    using Type = T;
};

// A cast of one pointer-like element to another: implicit where it converts, checked downwards otherwise.
// A non-null element of another type throws std::bad_cast; null stays null.
template <typename To, typename From>
To CastElement(const From& item) {
    if constexpr (std::is_convertible_v<const From&, To>) {
        return To(item);
    } else if constexpr (requires { std::dynamic_pointer_cast<typename To::element_type>(item); }) {
        To cast = std::dynamic_pointer_cast<typename To::element_type>(item);
        if (item != nullptr && cast == nullptr) throw std::bad_cast();
        return cast;
    } else if constexpr (std::is_pointer_v<To> && std::is_pointer_v<From>) {
        To cast = dynamic_cast<To>(item);
        if (item != nullptr && cast == nullptr) throw std::bad_cast();
        return cast;
    } else {
        using Target = typename HandleElement<To>::Type;
        Target* cast = dynamic_cast<Target*>(item.Get());
        if (item.Get() != nullptr && cast == nullptr) throw std::bad_cast();
        return To(cast);
    }
}

// Mirrors adds, removes and resets by position through `convert`; the release ends the subscriptions only.
template <typename TargetList, typename TSource, typename Convert>
engine::rx::Disposable BindConverted(TargetList& target, const engine::rx::IReadOnlyReactiveCollection<TSource>& source,
                                     Convert convert) {
    TargetList* const list = &target;
    auto subscriptions = std::make_shared<engine::rx::CompositeDisposable>();
    subscriptions->Add(source.ObserveAdd().Subscribe(
        [list, convert](const engine::rx::CollectionAddEvent<TSource>& e) mutable {
            Insert(*list, e.Index, convert(e.Value));
        }));
    subscriptions->Add(source.ObserveRemove().Subscribe(
        [list](const engine::rx::CollectionRemoveEvent<TSource>& e) { (void)TakeAt(*list, e.Index); }));
    subscriptions->Add(source.ObserveReset().Subscribe([list](engine::rx::Unit) { Clear(*list); }));
    Clear(target);
    for (const TSource& item : source) Insert(target, Count(target), convert(item));
    return subscriptions;
}

}  // namespace detail

// Mirrors `source` into `targetList` through `targetFactory`: the elements already in the target go to
// `targetDisposer` and the target is emptied, then it gets factory(e) for every element of the source. An
// add inserts factory(value) at its index; a remove takes the element at its index out and then passes it
// to the disposer; a reset passes every element to the disposer and empties the target. Releasing ends the
// three subscriptions, then disposes and removes the elements left. Replacements and moves are not mirrored.
template <typename TargetList, typename TSourceItem, typename Factory, typename Disposer>
[[nodiscard]] engine::rx::Disposable BindAddAndRemoveToRxCollection(
    TargetList& targetList, const engine::rx::IReadOnlyReactiveCollection<TSourceItem>& source,
    Factory targetFactory, Disposer targetDisposer) {
    TargetList* const list = &targetList;
    auto clear = [list, targetDisposer]() mutable {
        for (int i = 0; i < detail::Count(*list); ++i) targetDisposer(detail::At(*list, i));
        detail::Clear(*list);
    };
    auto binding = std::make_shared<engine::rx::CompositeDisposable>();
    binding->Add(source.ObserveAdd().Subscribe(
        [list, targetFactory](const engine::rx::CollectionAddEvent<TSourceItem>& e) mutable {
            detail::Insert(*list, e.Index, targetFactory(e.Value));
        }));
    binding->Add(source.ObserveRemove().Subscribe(
        [list, targetDisposer](const engine::rx::CollectionRemoveEvent<TSourceItem>& e) mutable {
            targetDisposer(detail::TakeAt(*list, e.Index));
        }));
    binding->Add(source.ObserveReset().Subscribe([clear](engine::rx::Unit) mutable { clear(); }));
    clear();
    for (const TSourceItem& item : source) detail::Insert(targetList, detail::Count(targetList), targetFactory(item));
    binding->Add(engine::rx::Disposable::Create(clear));
    return binding;
}

// The same mirror with each element cast to the target's element type (see detail::CastElement), without
// a disposer; releasing ends the subscriptions and leaves the target as it is.
template <typename TargetList, typename TItemSource>
[[nodiscard]] engine::rx::Disposable BindAddAndRemoveToRxCollectionWithCast(
    TargetList& target, const engine::rx::IReadOnlyReactiveCollection<TItemSource>& source) {
    using TItemTarget = detail::ElementOf<TargetList>;
    return detail::BindConverted(target, source,
                                 [](const TItemSource& item) { return detail::CastElement<TItemTarget>(item); });
}

template <typename TargetList, typename TItemSource, typename Cast>
[[nodiscard]] engine::rx::Disposable BindAddAndRemoveToRxCollectionWithCast(
    TargetList& target, const engine::rx::IReadOnlyReactiveCollection<TItemSource>& source, Cast castOperation) {
    return detail::BindConverted(target, source, std::move(castOperation));
}

// A filtered copy: an add appends the value to the end of `target` when it passes (the source index is not
// used), a remove takes out the first equal element when the value passes, a reset empties the target.
// The target is emptied and filled with the passing elements first; releasing ends the subscriptions only.
template <typename TargetList, typename T, typename Predicate>
[[nodiscard]] engine::rx::Disposable BindAddAndRemoveToRxCollectionWithFilter(
    TargetList& target, const engine::rx::IReadOnlyReactiveCollection<T>& source, Predicate filterPredicate) {
    TargetList* const list = &target;
    auto subscriptions = std::make_shared<engine::rx::CompositeDisposable>();
    subscriptions->Add(source.ObserveAdd().Subscribe(
        [list, filterPredicate](const engine::rx::CollectionAddEvent<T>& e) mutable {
            if (filterPredicate(e.Value)) detail::Insert(*list, detail::Count(*list), e.Value);
        }));
    subscriptions->Add(source.ObserveRemove().Subscribe(
        [list, filterPredicate](const engine::rx::CollectionRemoveEvent<T>& e) mutable {
            if (filterPredicate(e.Value)) detail::RemoveFirst(*list, e.Value);
        }));
    subscriptions->Add(source.ObserveReset().Subscribe([list](engine::rx::Unit) { detail::Clear(*list); }));
    detail::Clear(target);
    for (const T& item : source) {
        if (filterPredicate(item)) detail::Insert(target, detail::Count(target), item);
    }
    return subscriptions;
}

}  // namespace RxCollectionsOneWayBindingExtensions
