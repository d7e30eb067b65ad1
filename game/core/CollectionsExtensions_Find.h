#pragma once
// Finding the first list item that a predicate accepts. The predicate receives the parameter first and
// the item second, so a caller can pass a key without capturing it.

#include <functional>
#include <utility>

#include "game/core/ListAccess.h"

namespace CollectionsExtensions_Find {

// Tests from index 0 upwards; on no match `result` is reset to a default item.
template <typename List, typename TParam, typename TItem, typename Predicate>
bool FindBy(const List& collection, const TParam& param, TItem& result, Predicate&& predicate) {
    const int count = ListAccess::Count(collection);
    for (int i = 0; i < count; ++i) {
        if (std::invoke(predicate, param, collection[i])) {
            result = collection[i];
            return true;
        }
    }
    result = TItem{};
    return false;
}

template <typename List, typename TParam, typename Predicate>
[[nodiscard]] ListAccess::ItemType<List> FindByOrDefault(const List& collection, const TParam& param,
                                                         Predicate&& predicate) {
    ListAccess::ItemType<List> result{};
    FindBy(collection, param, result, std::forward<Predicate>(predicate));
    return result;
}

}  // namespace CollectionsExtensions_Find
