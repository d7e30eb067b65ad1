#pragma once
// A key-value pair that editor data can hold in lists, and its conversion to a map in list order.

#include <cstddef>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/core/OrderedMap.h"

namespace TarnWick {

// Lets editor data hold lists of mappings of any key and value type.
class GenericMappingBase {
public:
    GenericMappingBase() = default;
    GenericMappingBase(const GenericMappingBase&) = default;
    GenericMappingBase& operator=(const GenericMappingBase&) = default;
    virtual ~GenericMappingBase() = default;
};

template <typename TKey, typename TValue>
class GenericMapping final : public GenericMappingBase {
public:
    using KeyType = TKey;
    using ValueType = TValue;

    GenericMapping() = default;
    GenericMapping(TKey key_, TValue value_) : key(std::move(key_)), value(std::move(value_)) {}

    TKey key{};
    TValue value{};

    // "key -> value"; a part without a text form shows its type's name.
    [[nodiscard]] std::string ToString() const { return fmt::format("{} -> {}", TextOf(key), TextOf(value)); }

private:
    template <typename U>
    static std::string TextOf(const U& part) {
        if constexpr (fmt::is_formattable<U>::value) {
            return fmt::format("{}", part);
        } else {
            return engine::TypeName<U>();
        }
    }
};

namespace GeneicMappingUtility {

namespace detail {
// Only pointer-like keys can be null. Texts compare with nullptr too (as a character pointer), which is
// why a key must also test as a truth value.
template <typename TKey>
bool IsNullKey(const TKey& key) {
    if constexpr (requires {
                      static_cast<bool>(key);
                      key == nullptr;
                  }) {
        return key == nullptr;
    } else {
        return false;
    }
}

template <typename T>
struct IsGenericMapping : std::false_type {};
template <typename TKey, typename TValue>
struct IsGenericMapping<GenericMapping<TKey, TValue>> : std::true_type {};
}  // namespace detail

// In list order; a later mapping with the same key replaces an earlier one, and a mapping with a null
// key is skipped with a warning naming its index.
template <typename TKey, typename TValue>
[[nodiscard]] OrderedMap<TKey, TValue> ToDictionary(const std::vector<GenericMapping<TKey, TValue>>& _mappings) {
    OrderedMap<TKey, TValue> map;
    map.reserve(_mappings.size());
    for (std::size_t i = 0; i < _mappings.size(); ++i) {
        const GenericMapping<TKey, TValue>& mapping = _mappings[i];
        if (detail::IsNullKey(mapping.key)) {
            engine::EngineLog::Warning(fmt::format(
                "Invalid key value at index {0} in generic mapping. Can't have null key value in dictionary", i));
            continue;
        }
        map.insert_or_assign(mapping.key, mapping.value);
    }
    return map;
}

// An absent list gives an empty map.
template <typename TKey, typename TValue>
[[nodiscard]] OrderedMap<TKey, TValue> ToDictionary(const std::vector<GenericMapping<TKey, TValue>>* _mappings) {
    if (_mappings == nullptr) return {};
    return ToDictionary(*_mappings);
}

// Any other sequence of mappings: the same, without an index in the warning.
template <std::ranges::input_range Mappings>
    requires detail::IsGenericMapping<std::ranges::range_value_t<Mappings>>::value
[[nodiscard]] auto ToDictionary(const Mappings& _mappings) {
    using Mapping = std::ranges::range_value_t<Mappings>;
    OrderedMap<typename Mapping::KeyType, typename Mapping::ValueType> map;
    for (const Mapping& mapping : _mappings) {
        if (detail::IsNullKey(mapping.key)) {
            engine::EngineLog::Warning(
                "Invalid key value in generic mapping. Can't have null key value in dictionary");
            continue;
        }
        map.insert_or_assign(mapping.key, mapping.value);
    }
    return map;
}

}  // namespace GeneicMappingUtility

}  // namespace TarnWick
