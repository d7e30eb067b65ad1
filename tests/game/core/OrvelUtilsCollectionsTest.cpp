/*
 * Pins down weighted choice, shuffling and map lookup with a fallback. The weighted tests mostly
 * pass a fixed selection, so each expected index can be worked out by hand from the weights. Where
 * the code draws its own numbers, the global generator and a local source start from the same
 * seed, the local one replays the expected draws, and the two states are compared. Such a test
 * must seed before the call it checks, because the global generator is shared by all callers.
 */
#include "game/core/OrvelUtils_Collections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/OrderedMap.h"

namespace {

namespace OrvelUtils = TarnWick::OrvelUtils;

float Identity(float weight) { return weight; }

// Each weight is divided by the sum and the intervals are laid end to end. For {1, 0, 3} the upper
// ends are 0.25, 0.25 and 1, so a selection of 0.2499 stays with index 0, while 0.25 passes both
// of the first two ends and gives index 2.
TEST(WeightedChoice, SelectionFallsInHalfOpenIntervalsInIndexOrder) {
    struct Case {
        std::vector<float> weights;
        float selection;
        int expected;
    };
    // NaN fails every ordered comparison, so clamping by comparison cannot be relied on to bring
    // it into range. It has to give the same item as a selection of 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        // Intervals [0, 0.25), [0.25, 0.25), [0.25, 1).
        {{1, 0, 3}, 0.25f, 2},
        {{1, 0, 3}, 0.1f, 0},
        {{1, 0, 3}, 0.0f, 0},
        {{1, 0, 3}, 0.2499f, 0},
        {{1, 0, 3}, -0.5f, 0},  // clamped to 0
        {{1, 0, 3}, nan, 0},
        {{0, 0, 5}, 0.0f, 2},  // a boundary belongs to the later item
        {{2, 2}, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection << ", first weight " << c.weights[0]);
        // Starts at a value that no case expects, so a call that returns true without writing the
        // index still fails.
        int index = 99;
        EXPECT_TRUE(OrvelUtils::GetWeightedIndex(c.weights, Identity, c.selection, index));
        EXPECT_EQ(index, c.expected);
    }
}

// A selection of 1 lies outside every half-open interval, so the choice falls back to the last
// item whose weight is positive. For {1, 3, 0} that is index 1, not the last index 2.
TEST(WeightedChoice, DrawOfOnePicksLastPositiveWeight) {
    struct Case {
        std::vector<float> weights;
        float selection;
        int expected;
    };
    const std::vector<Case> cases{
        {{1, 0, 3}, 1.0f, 2},
        {{1, 0, 3}, 1.5f, 2},   // clamped to 1
        {{1, 3, 0}, 1.0f, 1},   // a trailing zero weight is still never chosen
        {{0, 4, 0, 0}, 1.0f, 1},
        // Ten weights of 0.1 scale to intervals that end just short of 1 in float arithmetic.
        {std::vector<float>(10, 0.1f), std::nextafter(1.0f, 0.0f), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection << ", " << c.weights.size() << " weights");
        int index = -1;
        EXPECT_TRUE(OrvelUtils::GetWeightedIndex(c.weights, Identity, c.selection, index));
        EXPECT_EQ(index, c.expected);
    }
}

// With negatives counted as zero, {2, -2} has a sum of 2 and index 0 covers [0, 1), so 0.9 gives
// 0. For {1, -1, 1} the interval ends are 0.5, 0.5 and 1, so 0.6 gives 2.
TEST(WeightedChoice, NegativeWeightsCountAsZero) {
    struct Case {
        std::vector<float> weights;
        float selection;
        int expected;
    };
    // Used as given, a negative weight would pull every later interval back and leave these unchosen.
    for (const Case& c : {Case{{-5, 1}, 0.0f, 1}, Case{{-5, 1}, 0.5f, 1}, Case{{2, -2}, 0.9f, 0},
                          Case{{1, -1, 1}, 0.6f, 2}}) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection);
        int index = -1;
        EXPECT_TRUE(OrvelUtils::GetWeightedIndex(c.weights, Identity, c.selection, index));
        EXPECT_EQ(index, c.expected);
    }
    int index = 0;
    EXPECT_FALSE(OrvelUtils::GetWeightedIndex(std::vector<float>{-1, -2}, Identity, 0.5f, index));
    EXPECT_EQ(index, -1);
}

TEST(WeightedChoice, NothingToChooseGivesFalse) {
    // Reset to 0 before each call, so that the -1 written on failure cannot be left over from the
    // call before.
    int index = 0;
    EXPECT_FALSE(OrvelUtils::GetWeightedIndex(std::vector<float>{0, 0, 0}, Identity, 0.5f, index));
    EXPECT_EQ(index, -1);
    index = 0;
    EXPECT_FALSE(OrvelUtils::GetWeightedIndex(std::vector<float>{}, Identity, 0.5f, index));
    EXPECT_EQ(index, -1);
    index = 0;
    const std::vector<float>* absent = nullptr;
    EXPECT_FALSE(OrvelUtils::GetWeightedIndex(absent, Identity, 0.5f, index));
    EXPECT_EQ(index, -1);

    std::string selected = "stale";
    const std::vector<std::string>* absentNames = nullptr;
    EXPECT_FALSE(OrvelUtils::GetWeightedItem(absentNames, [](const std::string&) { return 1.0f; }, 0.5f, selected));
    EXPECT_EQ(selected, "");
}

TEST(WeightedChoice, ItemFormGivesTheItemAtTheChosenIndex) {
    const std::vector<std::string> names{"common", "never", "rare"};
    const auto weight = [](const std::string& name) { return name == "never" ? 0.0f : name == "rare" ? 3.0f : 1.0f; };
    std::string selected;
    EXPECT_TRUE(OrvelUtils::GetWeightedItem(names, weight, 0.25f, selected));
    EXPECT_EQ(selected, "rare");
    // The list may also be passed by pointer, which is the form that can be absent; a present list
    // behaves as it does by reference.
    EXPECT_TRUE(OrvelUtils::GetWeightedItem(&names, weight, 0.1f, selected));
    EXPECT_EQ(selected, "common");
}

TEST(WeightedChoice, DrawnFormDrawsOnceEvenForAnEmptyOrAbsentList) {
    engine::Random::InitState(42);
    engine::RandomSource expected(42);

    int index = 0;
    EXPECT_FALSE(OrvelUtils::GetWeightedIndex(std::vector<float>{}, Identity, index));
    const std::vector<float>* absent = nullptr;
    EXPECT_FALSE(OrvelUtils::GetWeightedIndex(absent, Identity, index));
    // One draw for each of the two failed calls. The amount of randomness used therefore does not
    // depend on whether a list had anything to choose from.
    expected.Value();
    expected.Value();
    EXPECT_EQ(engine::Random::Global().GetState(), expected.GetState());

    // The drawn selection decides as a given one would.
    const std::vector<float> weights{1, 2, 3, 4};
    // Both generators stand at the same state here, so this is the number the drawing form will
    // take next, and the two forms must agree on the index.
    const float selection = expected.Value();
    int given = -1;
    ASSERT_TRUE(OrvelUtils::GetWeightedIndex(weights, Identity, selection, given));
    EXPECT_TRUE(OrvelUtils::GetWeightedIndex(weights, Identity, index));
    EXPECT_EQ(index, given);
}

TEST(Shuffle, KeepsTheItemsAndDrawsOncePerPositionFromTheLastDownToTheSecond) {
    engine::Random::InitState(7);
    engine::RandomSource expected(7);
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    OrvelUtils::Shuffle(items);
    // Six items cost five draws, with upper bounds from 6 down to 2. The first position has
    // nothing left to trade places with and draws nothing.
    for (int n = 6; n >= 2; --n) expected.Range(0, n);
    EXPECT_EQ(engine::Random::Global().GetState(), expected.GetState());
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // A single item leaves no position to draw for, so the generator state must not move.
    const engine::RandomSource::State before = engine::Random::Global().GetState();
    std::vector<int> single{9};
    OrvelUtils::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{9});
    EXPECT_EQ(engine::Random::Global().GetState(), before);
}

// The maps are const, so looking up an absent key has to return the fallback without inserting it.
TEST(GetOrDefault, ReadsAnyMapKind) {
    const OrderedMap<std::string, int> ordered{{"a", 1}};
    EXPECT_EQ(OrvelUtils::GetOrDefault(ordered, "a", 5), 1);
    EXPECT_EQ(OrvelUtils::GetOrDefault(ordered, "b", 5), 5);
    const std::map<int, std::string> plain{{1, "one"}};
    EXPECT_EQ(OrvelUtils::GetOrDefault(plain, 2, std::string("none")), "none");
}

}  // namespace
