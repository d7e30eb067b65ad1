#pragma once
// Removing list items one at a time through the list's remove-at, so that a list which announces its
// changes (a reactive collection) announces every single removal. Predicates receive the parameter
// first and the item second.

#include <functional>

#include "game/core/ListAccess.h"

namespace CollectionsExtensions_Remove {

namespace detail {
// Walks front to back, reading the count again before every step; after a removal the same index holds
// the next item, so each item is tested exactly once. Stops after the first removal when asked to.
template <typename List, typename Matches>
int RemoveWhile(List& collection, Matches&& matches, bool firstOnly) {
    int removed = 0;
    for (int i = 0; i < ListAccess::Count(collection);) {
        if (!matches(collection[i])) {
            ++i;
            continue;
        }
        ListAccess::RemoveAt(collection, i);
        ++removed;
        if (firstOnly) break;
    }
    return removed;
}
}  // namespace detail

// Returns how many items were removed.
template <typename List, typename TParam, typename Predicate>
int RemoveAllBy(List& collection, const TParam& param, Predicate&& predicate) {
    return detail::RemoveWhile(
        collection, [&](const auto& item) { return static_cast<bool>(std::invoke(predicate, param, item)); }, false);
}

template <typename List, typename Predicate>
int RemoveAllBy(List& collection, Predicate&& predicate) {
    return detail::RemoveWhile(
        collection, [&](const auto& item) { return static_cast<bool>(std::invoke(predicate, item)); }, false);
}

// True when an item was removed.
template <typename List, typename TKey, typename Predicate>
bool RemoveFirstBy(List& collection, const TKey& key, Predicate&& predicate) {
    return detail::RemoveWhile(
               collection, [&](const auto& item) { return static_cast<bool>(std::invoke(predicate, key, item)); },
               true) > 0;
}

// Empties the list by removing its first item until none is left: one announced removal per item,
// front to back, never a bulk reset.
template <typename List>
void ClearIterative(List& collection) {
    while (ListAccess::Count(collection) > 0) ListAccess::RemoveAt(collection, 0);
}

}  // namespace CollectionsExtensions_Remove
