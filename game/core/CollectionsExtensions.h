#pragma once
// Conversions between lists, sets, queues and stacks, and adding a sequence to any list.

#include <queue>
#include <ranges>
#include <set>
#include <stack>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "game/core/ListAccess.h"

namespace CollectionsExtensions {

// Adds every item in enumeration order through the list's own add operation.
template <typename List, std::ranges::input_range Items>
void AddRange(List& collection, const Items& items) {
    if constexpr (std::is_same_v<List, Items>) {
        // Adding a list to itself would walk items that are being added.
        if (&collection == &items) {
            const List copy = items;
            for (const auto& item : copy) ListAccess::Add(collection, item);
            return;
        }
    }
    for (const auto& item : items) ListAccess::Add(collection, item);
}

template <typename T, typename Compare, typename Alloc>
[[nodiscard]] std::vector<T> ToList(const std::set<T, Compare, Alloc>& set) {
    return std::vector<T>(set.begin(), set.end());
}

template <typename T, typename Hash, typename Equal, typename Alloc>
[[nodiscard]] std::vector<T> ToList(const std::unordered_set<T, Hash, Equal, Alloc>& set) {
    return std::vector<T>(set.begin(), set.end());
}

// Front first; the queue keeps all its items.
template <typename T, typename Container>
[[nodiscard]] std::vector<T> ToList(const std::queue<T, Container>& queue) {
    std::vector<T> list;
    list.reserve(queue.size());
    std::queue<T, Container> copy = queue;
    while (!copy.empty()) {
        list.push_back(std::move(copy.front()));
        copy.pop();
    }
    return list;
}

// Pops every item, so the list runs from top to bottom and the stack is left empty.
template <typename T, typename Container>
[[nodiscard]] std::vector<T> ToList(std::stack<T, Container>& stack) {
    std::vector<T> list;
    list.reserve(stack.size());
    while (!stack.empty()) {
        list.push_back(std::move(stack.top()));
        stack.pop();
    }
    return list;
}

template <std::ranges::input_range List>
[[nodiscard]] auto ToHashSet(const List& list) {
    using T = std::ranges::range_value_t<List>;
    return std::unordered_set<T>(std::ranges::begin(list), std::ranges::end(list));
}

// The list's first item ends up at the front.
template <std::ranges::input_range List>
[[nodiscard]] auto ToQueue(const List& list) {
    std::queue<std::ranges::range_value_t<List>> queue;
    for (const auto& item : list) queue.push(item);
    return queue;
}

// Pushed from the last item to the first, so popping gives the list's order.
template <std::ranges::bidirectional_range List>
[[nodiscard]] auto ToStack(const List& list) {
    std::stack<std::ranges::range_value_t<List>> stack;
    for (const auto& item : list | std::views::reverse) stack.push(item);
    return stack;
}

}  // namespace CollectionsExtensions
