#pragma once
// Count, add and remove-at over any list: a std::vector, or a list type of its own with Count(), Add()
// and RemoveAt() (such as a reactive collection, which announces each change it is asked to make).

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace ListAccess {

template <typename List>
concept HasCount = requires(const List& list) { list.Count(); };

template <typename List, typename Item>
concept HasAdd = requires(List& list, Item&& item) { list.Add(std::forward<Item>(item)); };

template <typename List>
concept HasRemoveAt = requires(List& list, int index) { list.RemoveAt(index); };

template <typename List>
[[nodiscard]] int Count(const List& list) {
    if constexpr (HasCount<List>) {
        return static_cast<int>(list.Count());
    } else {
        return static_cast<int>(std::size(list));
    }
}

template <typename List, typename Item>
void Add(List& list, Item&& item) {
    if constexpr (HasAdd<List, Item>) {
        list.Add(std::forward<Item>(item));
    } else {
        list.push_back(std::forward<Item>(item));
    }
}

template <typename List>
void RemoveAt(List& list, int index) {
    if constexpr (HasRemoveAt<List>) {
        list.RemoveAt(index);
    } else {
        list.erase(std::begin(list) + index);
    }
}

// The list's item type, read through its indexer.
template <typename List>
using ItemType = std::remove_cvref_t<decltype(std::declval<const List&>()[0])>;

}  // namespace ListAccess
