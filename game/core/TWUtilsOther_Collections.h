#pragma once
// Generic operations on arrays and maps: shuffling, membership, element-wise conversion and comparison,
// merging two maps, and counting how often each value occurs.

#include <algorithm>
#include <ranges>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/core/ValueConversion.h"

namespace TWUtils::Other {

// For each position i from the front, swaps it with a position drawn from [i, length): one draw per element.
template <std::ranges::random_access_range Array>
void ShuffleArray(Array&& a_array) {
    const auto length = static_cast<int>(std::ranges::size(a_array));
    auto first = std::ranges::begin(a_array);
    for (int i = 0; i < length; ++i) {
        const int j = engine::Random::Range(i, length);
        if (i != j) std::iter_swap(first + i, first + j);
    }
}

template <std::ranges::input_range Array, typename T>
[[nodiscard]] bool ArrayContains(const Array& a_array, const T& a_element) {
    return std::ranges::find(a_array, a_element) != std::ranges::end(a_array);
}

// `a_index` is the position of the first equal element, or -1.
template <std::ranges::input_range Array, typename T>
bool ArrayContains(const Array& a_array, const T& a_element, int& a_index) {
    a_index = -1;
    int position = 0;
    for (const auto& element : a_array) {
        if (element == a_element) {
            a_index = position;
            return true;
        }
        ++position;
    }
    return false;
}

// Each element converted by the general value conversion; the first that cannot be converted throws.
template <typename T, std::ranges::input_range Array>
[[nodiscard]] std::vector<T> ArrayCast(const Array& a_array) {
    std::vector<T> result;
    if constexpr (std::ranges::sized_range<Array>) result.reserve(std::ranges::size(a_array));
    for (const auto& element : a_array) result.push_back(ChangeType<T>(element));
    return result;
}

// Same length and equal at every position (two empty arrays are equal).
template <std::ranges::sized_range Array, std::ranges::sized_range OtherArray>
[[nodiscard]] bool ArrayValueComparison(const Array& a_array, const OtherArray& a_otherArray) {
    if (std::ranges::size(a_array) != std::ranges::size(a_otherArray)) return false;
    return std::ranges::equal(a_array, a_otherArray);
}

// Adds to `a_newer`, in `a_older`'s order, every entry whose key `a_newer` lacks, and returns `a_newer`.
// Where both hold a key, `a_newer`'s value stays.
template <typename Map>
Map& MergeDictionaries(const Map& a_older, Map& a_newer) {
    if (&a_older == &a_newer) return a_newer;
    for (const auto& [key, value] : a_older) {
        if (a_newer.find(key) == a_newer.end()) a_newer.emplace(key, value);
    }
    return a_newer;
}

// Sorts `_array` in place, then counts each distinct value into `_outValues`. A value that
// `_outValues` already holds before its first occurrence is a duplicate key and throws, leaving the
// counts of the values before it in place.
template <std::ranges::random_access_range Array, typename Map>
void CountArrayFrequencies(Array&& _array, Map& _outValues) {
    std::ranges::sort(_array);
    auto first = std::ranges::begin(_array);
    const auto length = std::ranges::size(_array);
    for (std::size_t i = 0; i < length; ++i) {
        const auto& element = first[static_cast<std::ptrdiff_t>(i)];
        if (i > 0 && element == first[static_cast<std::ptrdiff_t>(i - 1)]) {
            _outValues[element] += 1;
            continue;
        }
        if (_outValues.emplace(element, 1).second) continue;
        using Element = std::remove_cvref_t<decltype(element)>;
        if constexpr (fmt::is_formattable<Element>::value) {
            throw std::invalid_argument(
                fmt::format("An item with the same key has already been added. Key: {}", element));
        } else {
            throw std::invalid_argument("An item with the same key has already been added.");
        }
    }
}

}  // namespace TWUtils::Other
