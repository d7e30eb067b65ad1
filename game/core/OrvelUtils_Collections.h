#pragma once
// Map reads with a default, weighted random choice and list shuffling. Draws come from the engine's
// global random generator.

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/core/Random.h"
#include "game/core/ListAccess.h"

namespace TarnWick::OrvelUtils {

template <typename Map>
[[nodiscard]] typename Map::mapped_type GetOrDefault(const Map& _dictionary, const typename Map::key_type& _key,
                                                     typename Map::mapped_type _default) {
    auto found = _dictionary.find(_key);
    return found == _dictionary.end() ? std::move(_default) : found->second;
}

namespace detail {
// Negative and NaN weights count as zero: such an item is never chosen and moves no other item's share.
inline float UsableWeight(float weight) { return weight > 0.0f ? weight : 0.0f; }
}  // namespace detail

// Chooses an index with a chance in proportion to its weight: each item owns the half-open interval
// [start, start + weight / total) of [0, 1], in index order, and the one holding `_selection` (clamped to
// [0, 1]) wins. Items of weight 0 are never chosen. When rounding leaves the selection past the last
// interval (a selection of exactly 1 always is), the last item of positive weight wins. False, with
// `_index` -1, for an empty list or when no weight is positive. The weight function is called twice per
// item, once for the total and once for the intervals, in index order.
template <typename List, typename WeightFunction>
    requires(!std::is_pointer_v<List>)
bool GetWeightedIndex(const List& _items, WeightFunction&& _getItemWeight, float _selection, int& _index) {
    _index = -1;
    if (!(_selection >= 0.0f)) _selection = 0.0f;  // NaN too
    if (_selection > 1.0f) _selection = 1.0f;
    const int count = ListAccess::Count(_items);
    if (count == 0) return false;

    float total = 0.0f;
    for (int i = 0; i < count; ++i) total += detail::UsableWeight(std::invoke(_getItemWeight, _items[i]));
    const float scale = total < std::numeric_limits<float>::min() ? 1.0f : 1.0f / total;

    float start = 0.0f;
    int lastPositive = -1;
    for (int i = 0; i < count; ++i) {
        const float weight = detail::UsableWeight(std::invoke(_getItemWeight, _items[i]));
        if (weight <= 0.0f) continue;
        lastPositive = i;
        const float end = start + weight * scale;
        if (start <= _selection && _selection < end) {
            _index = i;
            return true;
        }
        start = end;
    }
    if (lastPositive < 0) return false;
    _index = lastPositive;
    return true;
}

// An absent list gives false.
template <typename List, typename WeightFunction>
bool GetWeightedIndex(const List* _items, WeightFunction&& _getItemWeight, float _selection, int& _index) {
    _index = -1;
    if (_items == nullptr) return false;
    return GetWeightedIndex(*_items, std::forward<WeightFunction>(_getItemWeight), _selection, _index);
}

// Draws the selection first, even for an empty or absent list, so the number of draws never depends
// on the list.
template <typename List, typename WeightFunction>
bool GetWeightedIndex(const List& _items, WeightFunction&& _getItemWeight, int& _index) {
    const float selection = engine::Random::Value();
    return GetWeightedIndex(_items, std::forward<WeightFunction>(_getItemWeight), selection, _index);
}

template <typename List, typename WeightFunction, typename Item>
bool GetWeightedItem(const List& _items, WeightFunction&& _getItemWeight, float _selection, Item& _selected) {
    _selected = Item{};
    int index = -1;
    if (!GetWeightedIndex(_items, std::forward<WeightFunction>(_getItemWeight), _selection, index)) return false;
    if constexpr (std::is_pointer_v<List>) {
        _selected = (*_items)[index];
    } else {
        _selected = _items[index];
    }
    return true;
}

template <typename List, typename WeightFunction, typename Item>
bool GetWeightedItem(const List& _items, WeightFunction&& _getItemWeight, Item& _selected) {
    const float selection = engine::Random::Value();
    return GetWeightedItem(_items, std::forward<WeightFunction>(_getItemWeight), selection, _selected);
}

// From the last position down to the second: swap it with a position drawn from [0, n). A list of
// fewer than two items draws nothing.
template <typename List>
void Shuffle(List& _items) {
    const int count = ListAccess::Count(_items);
    if (count < 2) return;
    for (int n = count; n >= 2; --n) {
        const int k = engine::Random::Range(0, n);
        if (k == n - 1) continue;  // the item would be written back to its own place
        auto item = _items[k];
        _items[k] = _items[n - 1];
        _items[n - 1] = std::move(item);
    }
}

}  // namespace TarnWick::OrvelUtils
