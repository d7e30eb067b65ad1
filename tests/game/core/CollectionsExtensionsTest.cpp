/*
 * Checks the helpers that add to, convert, search and remove from collections. RecordingList
 * stands in for a list with its own add and remove methods and records the calls, which shows that
 * the helpers go through those methods rather than around them. The same helpers are also run on
 * plain vectors, where only the resulting content can be checked.
 */
#include "game/core/CollectionsExtensions.h"

#include <queue>
#include <set>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CollectionsExtensions_Find.h"
#include "game/core/CollectionsExtensions_Remove.h"
#include "tests/game/core/RecordingList.h"

namespace {

using Strings = std::vector<std::string>;

TEST(CollectionsExtensions, AddRangeGoesThroughTheListsOwnAdd) {
    RecordingList<int> list{1};
    CollectionsExtensions::AddRange(list, std::vector<int>{2, 3});
    // Only 2 and 3 are counted; the item given at construction is not an add.
    EXPECT_EQ(list.adds, 2);
    EXPECT_EQ(list.Items(), (std::vector<int>{1, 2, 3}));

    std::vector<int> self{1, 2};
    // Source and target are the same vector. Adding may reallocate it and makes it longer while it
    // is read, so just the two items present at the start may be copied.
    CollectionsExtensions::AddRange(self, self);
    EXPECT_EQ(self, (std::vector<int>{1, 2, 1, 2}));
}

TEST(CollectionsExtensions, QueueToListKeepsTheQueueStackToListEmptiesIt) {
    std::queue<std::string> queue;
    for (const char* s : {"a", "b", "c"}) queue.push(s);
    // The front of the queue comes first, and the caller's queue is left as it was.
    EXPECT_EQ(CollectionsExtensions::ToList(queue), (Strings{"a", "b", "c"}));
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.front(), "a");
    EXPECT_EQ(queue.back(), "c");

    std::stack<std::string> stack;
    for (const char* s : {"a", "b", "c"}) stack.push(s);
    // Items are popped from the top, so the last one pushed comes first and the caller's stack
    // ends empty.
    EXPECT_EQ(CollectionsExtensions::ToList(stack), (Strings{"c", "b", "a"}));
    EXPECT_TRUE(stack.empty());
}

TEST(CollectionsExtensions, ListToQueueStackAndSet) {
    const Strings list{"a", "b", "c"};
    auto queue = CollectionsExtensions::ToQueue(list);
    EXPECT_EQ(CollectionsExtensions::ToList(queue), list);

    // The first list item ends on top, so the items have to be pushed from the back; ToList then
    // gives the original order again.
    auto stack = CollectionsExtensions::ToStack(list);
    EXPECT_EQ(CollectionsExtensions::ToList(stack), list);  // popped a, then b, then c
    EXPECT_TRUE(CollectionsExtensions::ToStack(Strings{}).empty());

    const auto set = CollectionsExtensions::ToHashSet(std::vector<int>{3, 1, 3});
    EXPECT_EQ(set.size(), 2u);
    // A std::set iterates in sorted order, so the list is sorted too.
    EXPECT_EQ(CollectionsExtensions::ToList(std::set<int>{3, 1, 2}), (std::vector<int>{1, 2, 3}));
}

TEST(CollectionsExtensionsFind, PredicateGetsParamFirstAndNoMatchResetsResult) {
    const Strings list{"apple", "banana", "cherry"};
    const auto startsWith = [](char letter, const std::string& item) { return item.front() == letter; };
    std::string result = "stale";
    EXPECT_TRUE(CollectionsExtensions_Find::FindBy(list, 'b', result, startsWith));
    EXPECT_EQ(result, "banana");
    // The result still holds banana from the hit before. A miss overwrites it, so an old match
    // cannot be taken for a new one.
    EXPECT_FALSE(CollectionsExtensions_Find::FindBy(list, 'z', result, startsWith));
    EXPECT_EQ(result, "");

    EXPECT_EQ(CollectionsExtensions_Find::FindByOrDefault(list, 'c', startsWith), "cherry");
    // The predicate rejects the single null item, and the default for a pointer is null as well.
    const std::vector<const int*> pointers{nullptr};
    EXPECT_EQ(CollectionsExtensions_Find::FindByOrDefault(pointers, 1, [](int, const int* p) { return p != nullptr; }),
              nullptr);
}

TEST(CollectionsExtensionsRemove, RemoveAllByTestsEachItemOnceThroughRemoveAt) {
    RecordingList<std::string> list{"x", "x", "y", "x"};
    int tests = 0;
    const int removed = CollectionsExtensions_Remove::RemoveAllBy(list, std::string("x"),
                                                                  [&](const std::string& key, const std::string& item) {
                                                                      ++tests;
                                                                      return key == item;
                                                                  });
    EXPECT_EQ(removed, 3);
    // The index stays put after a removal and moves on only past a kept item: x at 0, x at 0, y
    // kept, x at 1. That makes four tests for four items.
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(list.Items(), (Strings{"y"}));
    // Each removal is at the index the next item moved into.
    EXPECT_EQ(list.removals, (std::vector<std::pair<int, std::string>>{{0, "x"}, {0, "x"}, {1, "x"}}));

    std::vector<int> numbers{1, 2, 3, 4, 5};
    // This overload takes no key; the predicate sees just the item.
    EXPECT_EQ(CollectionsExtensions_Remove::RemoveAllBy(numbers, [](int n) { return n % 2 == 1; }), 3);
    EXPECT_EQ(numbers, (std::vector<int>{2, 4}));
}

TEST(CollectionsExtensionsRemove, RemoveFirstByStopsAtTheFirstMatch) {
    std::vector<int> numbers{5, 7, 5};
    const auto equal = [](int key, int item) { return key == item; };
    EXPECT_TRUE(CollectionsExtensions_Remove::RemoveFirstBy(numbers, 5, equal));
    // The second 5 stays, because the search ends with the first removal.
    EXPECT_EQ(numbers, (std::vector<int>{7, 5}));
    EXPECT_FALSE(CollectionsExtensions_Remove::RemoveFirstBy(numbers, 9, equal));
    EXPECT_EQ(numbers, (std::vector<int>{7, 5}));
}

TEST(CollectionsExtensionsRemove, ClearIterativeRemovesTheFirstItemOneAtATime) {
    RecordingList<char> list{'a', 'b', 'c', 'd', 'e'};
    CollectionsExtensions_Remove::ClearIterative(list);
    EXPECT_EQ(list.Count(), 0);
    // Taking index 0 each time reports the items in list order, which a single bulk clear would
    // not do.
    EXPECT_EQ(list.removals,
              (std::vector<std::pair<int, char>>{{0, 'a'}, {0, 'b'}, {0, 'c'}, {0, 'd'}, {0, 'e'}}));

    // A std::vector has no remove-at method of its own, so this covers the helper's other path.
    std::vector<int> plain{1, 2};
    CollectionsExtensions_Remove::ClearIterative(plain);
    EXPECT_TRUE(plain.empty());
}

}  // namespace
