/*
 * Pins down how the collection helpers behave at their edges: which index is found, how values are
 * rounded or rejected, which entry wins a merge and what remains after an exception. Several
 * helpers change an argument in place, so the tests look at the arguments as well as the results.
 * The shuffle test also depends on the global random generator, which it seeds first.
 */
#include "game/core/TWUtilsOther_Collections.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/OrderedMap.h"

namespace {

namespace Other = TWUtils::Other;

TEST(ShuffleArray, DrawsOncePerElementFromItsOwnPositionOn) {
    engine::Random::InitState(5);
    engine::RandomSource expected(5);
    std::array<int, 5> values{1, 2, 3, 4, 5};
    Other::ShuffleArray(values);
    // Repeats the expected draws on a separate source with the same seed. Equal end states then
    // show that the shuffle consumed the generator in the same way, so later random results stay
    // reproducible.
    for (int i = 0; i < 5; ++i) expected.Range(i, 5);
    EXPECT_EQ(engine::Random::Global().GetState(), expected.GetState());
    std::array<int, 5> sorted = values;
    std::ranges::sort(sorted);
    // Sorting a copy shows that the shuffle lost and duplicated nothing.
    EXPECT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST(ArrayContains, GivesTheFirstEqualIndexOrMinusOne) {
    const std::vector<int> values{4, 7, 7};
    // Starts at a value the helper never gives here, so the checks prove that index is written on
    // failure too.
    int index = 99;
    EXPECT_TRUE(Other::ArrayContains(values, 7, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(Other::ArrayContains(values, 5, index));
    EXPECT_EQ(index, -1);
    index = 99;
    EXPECT_FALSE(Other::ArrayContains(std::vector<int>{}, 5, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(Other::ArrayContains(values, 4));
}

TEST(ArrayValueComparison, EqualLengthAndElements) {
    using V = std::vector<int>;
    struct Case {
        V a;
        V b;
        bool equal;
    };
    // Order and length both count: {1, 2} differs from {2, 1}, and {1} differs from {1, 1}
    // although it is a prefix.
    for (const Case& c : {Case{{}, {}, true}, Case{{1, 2}, {1, 2}, true}, Case{{1, 2}, {2, 1}, false},
                          Case{{1}, {1, 1}, false}}) {
        EXPECT_EQ(Other::ArrayValueComparison(c.a, c.b), c.equal);
    }
}

TEST(ArrayCast, ConvertsNumbersAndTextsAndThrowsOnTheFirstBadValue) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(Other::ArrayCast<int>(std::vector<double>{1.4, 2.5, 3.5, -2.5}), (std::vector<int>{1, 2, 4, -2}));
    EXPECT_EQ(Other::ArrayCast<int>(std::vector<std::string>{"12", " -3 ", "+4"}), (std::vector<int>{12, -3, 4}));
    EXPECT_EQ(Other::ArrayCast<std::string>(std::vector<int>{7, -1}), (std::vector<std::string>{"7", "-1"}));
    // Floats are written with the shortest text, so 0.1f does not show its binary rounding error.
    EXPECT_EQ(Other::ArrayCast<std::string>(std::vector<float>{1.5f, 0.1f}), (std::vector<std::string>{"1.5", "0.1"}));
    EXPECT_EQ(Other::ArrayCast<float>(std::vector<std::string>{"2.25"}), std::vector<float>{2.25f});
    EXPECT_EQ(Other::ArrayCast<bool>(std::vector<std::string>{"True", "false"}), (std::vector<bool>{true, false}));
    EXPECT_EQ(Other::ArrayCast<std::string>(std::vector<bool>{true}), std::vector<std::string>{"True"});

    EXPECT_THROW((void)Other::ArrayCast<int>(std::vector<std::string>{"1", "x"}), std::invalid_argument);
    // Text with a fraction is rejected for int, although a double with a fraction is rounded.
    EXPECT_THROW((void)Other::ArrayCast<int>(std::vector<std::string>{"1.5"}), std::invalid_argument);
    EXPECT_THROW((void)Other::ArrayCast<int>(std::vector<std::string>{""}), std::invalid_argument);
    // A readable number that does not fit the target type gives a different exception from text
    // that is not a number.
    EXPECT_THROW((void)Other::ArrayCast<int>(std::vector<double>{3e10}), std::overflow_error);
    EXPECT_THROW((void)Other::ArrayCast<unsigned char>(std::vector<int>{256}), std::overflow_error);
    EXPECT_THROW((void)Other::ArrayCast<int>(std::vector<std::string>{"99999999999"}), std::overflow_error);
}

TEST(MergeDictionaries, AddsMissingOlderEntriesAfterTheNewerOnes) {
    const OrderedMap<std::string, int> older{{"a", 1}, {"b", 2}};
    OrderedMap<std::string, int> newer{{"b", 5}};
    // The result is the newer map itself, changed in place. Its b stays 5, and only the missing a
    // is added, at the end.
    OrderedMap<std::string, int>& merged = Other::MergeDictionaries(older, newer);
    EXPECT_EQ(&merged, &newer);
    std::vector<std::pair<std::string, int>> entries(merged.begin(), merged.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"b", 5}, {"a", 1}}));
}

TEST(CountArrayFrequencies, SortsInPlaceAndCountsEachValue) {
    std::vector<int> values{3, 1, 3, 0};
    std::map<int, int> counts;
    Other::CountArrayFrequencies(values, counts);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 3, 3}));
    EXPECT_EQ(counts, (std::map<int, int>{{0, 1}, {1, 1}, {3, 2}}));

    std::vector<int> again{2, 1};
    std::map<int, int> held{{2, 9}};
    // Sorting makes {1, 2}. The 1 is counted first, then the 2 meets an existing key and throws,
    // so the map keeps the partial result and the old 9.
    EXPECT_THROW(Other::CountArrayFrequencies(again, held), std::invalid_argument);
    EXPECT_EQ(held, (std::map<int, int>{{1, 1}, {2, 9}}));
}

}  // namespace
