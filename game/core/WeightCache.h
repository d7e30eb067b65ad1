#pragma once
// Item weights worked out once by a calculator and kept, for weighted choices over the same items.

#include <functional>
#include <ranges>
#include <unordered_map>
#include <utility>

namespace TarnWick {

template <typename T, typename Hash = std::hash<T>, typename KeyEqual = std::equal_to<T>>
class WeightCache final {
public:
    // Writes the item's weight to `_weight`; returns true when that weight may be cached.
    using WeightCalculationDel = std::function<bool(const T& item, float& _weight)>;

    WeightCache() = default;
    explicit WeightCache(WeightCalculationDel calculator) : _calculatorCallback(std::move(calculator)) {}
    template <std::ranges::input_range Items>
    WeightCache(WeightCalculationDel calculator, const Items& items) : _calculatorCallback(std::move(calculator)) {
        CalculateItemWeights(items);
    }

    // The cached weight; else 0 without a calculator; else the calculator's weight, cached only when
    // the calculator allows it (so a refusing calculator runs on every request).
    float GetItemWeight(const T& _item) {
        auto found = _cachedWeights.find(_item);
        if (found != _cachedWeights.end()) return found->second;
        if (!_calculatorCallback) return 0.0f;
        float weight = 0.0f;
        if (_calculatorCallback(_item, weight)) _cachedWeights.insert_or_assign(_item, weight);
        return weight;
    }

    template <std::ranges::input_range Items>
    void CalculateItemWeights(const Items& _items) {
        for (const auto& item : _items) GetItemWeight(item);
    }

    // Cached weights stay.
    void SetCalculatorCallback(WeightCalculationDel calculator) { _calculatorCallback = std::move(calculator); }
    void Clear() { _cachedWeights.clear(); }
    bool RemoveEntry(const T& _item) { return _cachedWeights.erase(_item) > 0; }

private:
    std::unordered_map<T, float, Hash, KeyEqual> _cachedWeights;
    WeightCalculationDel _calculatorCallback;
};

}  // namespace TarnWick
