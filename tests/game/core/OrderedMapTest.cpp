/*
 * Checks that an OrderedMap enumerates in the order its keys were first inserted, and that copied
 * and moved maps keep their own entries. EntriesOf flattens a map into a vector, so one comparison
 * covers keys, values and order.
 */
#include "game/core/OrderedMap.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

Entries EntriesOf(const OrderedMap<std::string, int>& map) {
    Entries entries;
    for (const auto& [key, value] : map) entries.emplace_back(key, value);
    return entries;
}

TEST(OrderedMap, EnumeratesInFirstInsertionOrder) {
    OrderedMap<std::string, int> map{{"c", 1}, {"a", 2}};
    map["b"] = 3;
    map["c"] = 4;  // an existing key keeps its place
    EXPECT_FALSE(map.emplace("a", 9).second);
    EXPECT_EQ(EntriesOf(map), (Entries{{"c", 4}, {"a", 2}, {"b", 3}}));

    // Erasing gives up the key's place, so inserting "c" again puts it last, not back at the
    // front.
    EXPECT_EQ(map.erase("c"), 1u);
    map.emplace("c", 5);
    EXPECT_EQ(EntriesOf(map), (Entries{{"a", 2}, {"b", 3}, {"c", 5}}));
    EXPECT_THROW((void)map.at("zz"), std::out_of_range);
}

TEST(OrderedMap, CopiesAreIndependent) {
    OrderedMap<std::string, int> original{{"a", 1}, {"b", 2}};
    OrderedMap<std::string, int> copy = original;
    original.erase("a");
    copy["b"] = 7;
    EXPECT_EQ(EntriesOf(original), (Entries{{"b", 2}}));
    EXPECT_EQ(EntriesOf(copy), (Entries{{"a", 1}, {"b", 7}}));
    // The lookup must use the copy's own data, since "a" has already left the original.
    ASSERT_NE(copy.find("a"), copy.end());

    OrderedMap<std::string, int> moved = std::move(copy);
    moved.erase("a");
    EXPECT_EQ(EntriesOf(moved), (Entries{{"b", 7}}));
}

}  // namespace
