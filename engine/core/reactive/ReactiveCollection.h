/*
 * Keeps the elements in a vector beside six subject cores, one for each kind of event. A mutator
 * checks its indexes first, then changes the vector, then publishes on the core of that change,
 * and last on the count core if the size changed. Subscribing delivers no elements already
 * present, so a subscriber that needs them must read the list itself. Observers run inside the
 * mutator call: an exception that leaves one reaches the caller with the change kept and the
 * remaining notifications skipped.
 */
#pragma once
// ReactiveCollection<T>: an ordered list that reports its changes. Every event is published after the change
// it reports, so handlers see the list as it now is; a reset is published after the list was emptied.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reactive/Subject.h"

namespace engine::rx {

template <typename T>
struct CollectionAddEvent {
    int Index;
    T Value;
};

// `Index` is where the element stood before the removal, so it can equal the new count: removing
// the last of 3 elements reports 2 while Count() is already 2.
template <typename T>
struct CollectionRemoveEvent {
    int Index;
    T Value;
};

template <typename T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
};

// `NewIndex` is the element's position in the list after the move.
template <typename T>
struct CollectionMoveEvent {
    int OldIndex;
    int NewIndex;
    T Value;
};

template <typename T>
class IReadOnlyReactiveCollection {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    virtual ~IReadOnlyReactiveCollection() = default;

    [[nodiscard]] virtual int Count() const = 0;
    [[nodiscard]] virtual const T& operator[](int index) const = 0;
    [[nodiscard]] virtual const_iterator begin() const = 0;
    [[nodiscard]] virtual const_iterator end() const = 0;

    [[nodiscard]] virtual Observable<CollectionAddEvent<T>> ObserveAdd() const = 0;
    [[nodiscard]] virtual Observable<CollectionRemoveEvent<T>> ObserveRemove() const = 0;
    [[nodiscard]] virtual Observable<CollectionReplaceEvent<T>> ObserveReplace() const = 0;
    [[nodiscard]] virtual Observable<CollectionMoveEvent<T>> ObserveMove() const = 0;
    [[nodiscard]] virtual Observable<Unit> ObserveReset() const = 0;
    // The new count after every change of the count.
    [[nodiscard]] virtual Observable<int> ObserveCountChanged() const = 0;
};

// Indexes out of range throw std::out_of_range. The collection cannot be moved, because streams made from
// it (such as the observer of one position) read it by address.
template <typename T>
class ReactiveCollection final : public IReadOnlyReactiveCollection<T> {
public:
    using const_iterator = typename IReadOnlyReactiveCollection<T>::const_iterator;

    ReactiveCollection() = default;
    explicit ReactiveCollection(std::vector<T> items) : _items(std::move(items)) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    [[nodiscard]] int Count() const override { return static_cast<int>(_items.size()); }
    [[nodiscard]] const T& operator[](int index) const override { return _items[Checked(index, Count())]; }
    [[nodiscard]] const_iterator begin() const override { return _items.begin(); }
    [[nodiscard]] const_iterator end() const override { return _items.end(); }
    [[nodiscard]] const std::vector<T>& Items() const { return _items; }

    void Add(T item) { Insert(Count(), std::move(item)); }

    void Insert(int index, T item) {
        // The limit is Count() + 1 because inserting at the end is allowed: with 3 elements, 0 to
        // 3 pass and 4 throws. `item` is copied into the vector so that the original can be moved
        // into the event.
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(Checked(index, Count() + 1)), item);
        _add->OnNext(CollectionAddEvent<T>{index, std::move(item)});
        // Read after the add handlers ran, so it includes what they changed: if a handler of an
        // add from 2 to 3 adds one more, the nested call publishes 4 and this one publishes 4 too.
        _countChanged->OnNext(Count());
    }

    void RemoveAt(int index) {
        const std::size_t at = Checked(index, Count());
        // Taken out before the erase destroys the slot, so that the event can hand the value on.
        T removed = std::move(_items[at]);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(at));
        _remove->OnNext(CollectionRemoveEvent<T>{index, std::move(removed)});
        _countChanged->OnNext(Count());
    }

    // Removes the first element equal to `item`; false when there is none.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        // `item` may refer to an element of this list, since it is not read again once its index
        // is known.
        RemoveAt(index);
        return true;
    }

    // Replaces the element at `index`; published even when the new element equals the old one.
    void SetItem(int index, T item) {
        const std::size_t at = Checked(index, Count());
        T old = std::exchange(_items[at], item);
        _replace->OnNext(CollectionReplaceEvent<T>{index, std::move(old), std::move(item)});
    }

    // `newIndex` counts positions after the element was taken out, so it is where the element ends
    // up: in [A, B, C, D], Move(0, 2) erases to [B, C, D] and inserts at 2, giving [B, C, A, D].
    // Both indexes are checked before anything changes. Equal indexes still publish a move.
    void Move(int oldIndex, int newIndex) {
        const std::size_t from = Checked(oldIndex, Count());
        const std::size_t to = Checked(newIndex, Count());
        T item = std::move(_items[from]);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(from));
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(to), item);
        _move->OnNext(CollectionMoveEvent<T>{oldIndex, newIndex, std::move(item)});
    }

    void Clear() {
        const bool wasEmpty = _items.empty();
        _items.clear();
        // Published even for a list that was already empty, unlike the count below. The elements
        // dropped get no remove events.
        _reset->OnNext(Unit{});
        if (!wasEmpty) _countChanged->OnNext(0);
    }

    [[nodiscard]] int IndexOf(const T& item) const {
        const auto found = std::find(_items.begin(), _items.end(), item);
        return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
    }
    [[nodiscard]] bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    [[nodiscard]] Observable<CollectionAddEvent<T>> ObserveAdd() const override { return Observe(_add); }
    [[nodiscard]] Observable<CollectionRemoveEvent<T>> ObserveRemove() const override { return Observe(_remove); }
    [[nodiscard]] Observable<CollectionReplaceEvent<T>> ObserveReplace() const override { return Observe(_replace); }
    [[nodiscard]] Observable<CollectionMoveEvent<T>> ObserveMove() const override { return Observe(_move); }
    [[nodiscard]] Observable<Unit> ObserveReset() const override { return Observe(_reset); }
    [[nodiscard]] Observable<int> ObserveCountChanged() const override { return Observe(_countChanged); }

private:
    template <typename E>
    using Core = std::shared_ptr<detail::SubjectCore<E>>;

    template <typename E>
    static Observable<E> Observe(const Core<E>& core) {
        return Observable<E>(core);
    }

    // `index` as a position, which must lie in [0, limit).
    static std::size_t Checked(int index, int limit) {
        // Negative values are refused before the cast, which would turn them into huge positions.
        if (index < 0 || index >= limit) {
            throw std::out_of_range("Index " + std::to_string(index) + " is outside [0, " + std::to_string(limit) +
                                    ") of a reactive collection");
        }
        return static_cast<std::size_t>(index);
    }

    std::vector<T> _items;
    // The cores are held by shared_ptr because SubjectCore::Subscribe calls shared_from_this,
    // which needs a shared owner.
    Core<CollectionAddEvent<T>> _add = std::make_shared<detail::SubjectCore<CollectionAddEvent<T>>>();
    Core<CollectionRemoveEvent<T>> _remove = std::make_shared<detail::SubjectCore<CollectionRemoveEvent<T>>>();
    Core<CollectionReplaceEvent<T>> _replace = std::make_shared<detail::SubjectCore<CollectionReplaceEvent<T>>>();
    Core<CollectionMoveEvent<T>> _move = std::make_shared<detail::SubjectCore<CollectionMoveEvent<T>>>();
    Core<Unit> _reset = std::make_shared<detail::SubjectCore<Unit>>();
    Core<int> _countChanged = std::make_shared<detail::SubjectCore<int>>();
};

}  // namespace engine::rx
