/*
 * Checks a cache that asks a callback for an item's weight and keeps the answer only when the
 * callback returns true. A call counter, or a callback swapped for another, shows whether a value
 * came from the cache or from a new call.
 */
#include "game/core/WeightCache.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Cache = TarnWick::WeightCache<std::string>;

TEST(WeightCache, CachesOnlyWhatTheCalculatorAllows) {
    int calls = 0;
    Cache cache([&calls](const std::string& item, float& weight) {
        ++calls;
        weight = static_cast<float>(item.size());
        return item != "volatile";
    });
    EXPECT_EQ(cache.GetItemWeight("abc"), 3.0f);
    EXPECT_EQ(cache.GetItemWeight("abc"), 3.0f);
    EXPECT_EQ(calls, 1);

    // The callback returns false here, yet the 8 it wrote for eight letters is still handed back;
    // only the storing is skipped.
    EXPECT_EQ(cache.GetItemWeight("volatile"), 8.0f);
    EXPECT_EQ(cache.GetItemWeight("volatile"), 8.0f);
    EXPECT_EQ(calls, 3);  // asked again every time

    EXPECT_TRUE(cache.RemoveEntry("abc"));
    EXPECT_FALSE(cache.RemoveEntry("abc"));
    cache.GetItemWeight("abc");
    EXPECT_EQ(calls, 4);
}

TEST(WeightCache, WithoutCalculatorWeightsAreZeroAndCachedOnesStayWhenItIsReplaced) {
    Cache empty;
    EXPECT_EQ(empty.GetItemWeight("x"), 0.0f);

    // The listed items are weighed with the first callback at construction, so "a" already holds 2
    // when the callback changes.
    Cache cache([](const std::string&, float& weight) { weight = 2.0f; return true; },
                std::vector<std::string>{"a", "b"});
    cache.SetCalculatorCallback([](const std::string&, float& weight) { weight = 5.0f; return true; });
    EXPECT_EQ(cache.GetItemWeight("a"), 2.0f);
    EXPECT_EQ(cache.GetItemWeight("c"), 5.0f);
    cache.Clear();
    EXPECT_EQ(cache.GetItemWeight("a"), 5.0f);
}

}  // namespace
