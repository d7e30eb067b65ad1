#pragma once
// A pool of reusable items behind a creator function. The items in use (alive) sit together at the
// front of the pool's list; free items follow and are handed out again before a new one is made.
// Items are pointer-like (std::shared_ptr, a raw pointer, engine::Handle): an entry that reads as null,
// such as a handle whose object was destroyed elsewhere, is absent and gets dropped from the list.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/core/HandlerList.h"

namespace TarnWick {

namespace detail {
// The type an item points at, for messages: Foo for std::shared_ptr<Foo>, engine::Handle<Foo> or Foo*.
template <typename P>
struct PointedType {
    using type = P;
};
template <typename E>
struct PointedType<E*> {
    using type = E;
};
template <template <typename...> class Pointer, typename E, typename... Rest>
struct PointedType<Pointer<E, Rest...>> {
    using type = E;
};
}  // namespace detail

template <typename T>
class ObjectPool final {
public:
    using Creator = std::function<T()>;
    using Handler = std::function<void(const T&)>;

    // An event with the item as argument; the pool raises it.
    using Event = HandlerList<const T&>;

    Event OnCreated;
    Event OnEnabled;
    Event OnDisabled;
    Event OnDestroy;

    // A negative limit means no limit. The handlers may be empty; the creator may not.
    explicit ObjectPool(Creator onCreate, Handler onEnabled = {}, Handler onDisabled = {}, Handler onDestroy = {},
                        int poolLimit = -1)
        : _onCreateItem(std::move(onCreate)), _poolLimit(poolLimit) {
        if (!_onCreateItem) throw std::invalid_argument("Value cannot be null. (Parameter '_onCreate')");
        if (onEnabled) OnEnabled.Add(std::move(onEnabled));
        if (onDisabled) OnDisabled.Add(std::move(onDisabled));
        if (onDestroy) OnDestroy.Add(std::move(onDestroy));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    [[nodiscard]] int AliveObjects() const { return _aliveObjects; }
    [[nodiscard]] int PoolLimit() const { return _poolLimit; }
    void SetPoolLimit(int poolLimit) { _poolLimit = poolLimit; }
    // Every entry the pool owns: the alive items first, then the free ones.
    [[nodiscard]] const std::vector<T>& ItemPool() const { return _itemPool; }

    // The alive item at a position; outside the alive items throws.
    [[nodiscard]] T operator[](int _index) const {
        if (_index < 0 || _index >= _aliveObjects) {
            throw std::out_of_range("Index was outside the bounds of the array.");
        }
        return _itemPool[static_cast<std::size_t>(_index)];
    }

    // Hands out the first free item, or a new one while the limit allows. False, with `_item` null,
    // when the limit is reached even after dropping absent entries.
    bool GetNextItem(T& _item) {
        _item = T{};
        bool cleaned = false;
        while (!IsPresent(_item)) {
            if (_aliveObjects < Count()) {
                const T& next = _itemPool[static_cast<std::size_t>(_aliveObjects)];
                if (IsPresent(next)) {
                    _item = next;
                } else {
                    RemoveEntry(_aliveObjects);
                }
            } else if (_poolLimit < 0 || Count() < _poolLimit) {
                _item = CreateItem();
            } else if (cleaned) {
                engine::EngineLog::Error(fmt::format(
                    "Unable to create a new pool entry for use. The pool has reached the maximum size of {0}",
                    _poolLimit));
                return false;
            } else {
                RemoveAbsentEntries();
                cleaned = true;
            }
        }
        OnEnabled.Run(_item);
        ++_aliveObjects;
        return true;
    }

    // Takes an alive item back: it swaps places with the last alive item, so the alive items stay
    // together (and change order). False when the item is not alive in this pool.
    bool ReturnItem(const T& _item) {
        const int position = AlivePositionOf(_item);
        if (position < 0) return false;
        const auto at = static_cast<std::size_t>(position);
        const auto last = static_cast<std::size_t>(_aliveObjects - 1);
        if (at != last) std::swap(_itemPool[at], _itemPool[last]);
        --_aliveObjects;
        const T item = _itemPool[last];
        OnDisabled.Run(item);
        return true;
    }

    void ResetPool() { ResetPool(false); }

    // Makes every item free (raising OnDisabled for each alive one); with `_destroyItems` also raises
    // OnDestroy for every item and forgets them all.
    void ResetPool(bool _destroyItems) {
        if (_destroyItems) {
            for (std::size_t i = 0; i < _itemPool.size(); ++i) {
                const T item = _itemPool[i];
                if (!IsPresent(item)) continue;
                if (static_cast<int>(i) < _aliveObjects) OnDisabled.Run(item);
                OnDestroy.Run(item);
            }
            _itemPool.clear();
        } else {
            for (int i = Count() - 1; i >= 0; --i) {
                if (i >= Count()) continue;  // a handler shrank the pool
                const T item = _itemPool[static_cast<std::size_t>(i)];
                if (!IsPresent(item)) {
                    _itemPool.erase(_itemPool.begin() + i);
                    continue;
                }
                if (i < _aliveObjects) OnDisabled.Run(item);
            }
        }
        _aliveObjects = 0;
    }

    // The first present alive item from `_startIndex` on that passes, or null.
    template <typename Predicate>
    [[nodiscard]] T Find(Predicate&& _criteria, int _startIndex = 0) const {
        const int index = FindIndex(std::forward<Predicate>(_criteria), _startIndex);
        if (index < 0) return T{};
        return _itemPool[static_cast<std::size_t>(index)];
    }

    // Its position, or -1.
    template <typename Predicate>
    [[nodiscard]] int FindIndex(Predicate&& _criteria, int _startIndex = 0) const {
        if (_startIndex < 0) throw std::out_of_range("Index was outside the bounds of the array.");
        for (int i = _startIndex; i < _aliveObjects; ++i) {
            const T& item = _itemPool[static_cast<std::size_t>(i)];
            if (IsPresent(item) && std::invoke(_criteria, item)) return i;
        }
        return -1;
    }

private:
    static bool IsPresent(const T& item) { return static_cast<bool>(item); }

    [[nodiscard]] int Count() const { return static_cast<int>(_itemPool.size()); }

    T CreateItem() {
        T created = _onCreateItem();
        if (!IsPresent(created)) {
            throw std::runtime_error("Unable to create a new item of type " +
                                     engine::TypeName<typename detail::PointedType<T>::type>() + " for the pool");
        }
        OnCreated.Run(created);
        _itemPool.push_back(created);
        return created;
    }

    // An absent entry among the alive items counts against them, so that the alive count never runs
    // past the list.
    void RemoveEntry(int position) {
        _itemPool.erase(_itemPool.begin() + position);
        if (position < _aliveObjects) --_aliveObjects;
    }

    void RemoveAbsentEntries() {
        for (int i = Count() - 1; i >= 0; --i) {
            if (!IsPresent(_itemPool[static_cast<std::size_t>(i)])) RemoveEntry(i);
        }
    }

    int AlivePositionOf(const T& item) const {
        if (!IsPresent(item)) return -1;
        for (int i = 0; i < _aliveObjects; ++i) {
            const T& entry = _itemPool[static_cast<std::size_t>(i)];
            if (IsPresent(entry) && entry == item) return i;
        }
        return -1;
    }

    std::vector<T> _itemPool;
    Creator _onCreateItem;
    int _aliveObjects = 0;
    int _poolLimit = -1;
};

}  // namespace TarnWick
