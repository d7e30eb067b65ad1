/*
 * Checks the reward arithmetic on its own: scaling an amount, pricing a card, and turning a draw
 * into a rarity or a weighted index. The draw is passed in as an argument, so the tests can hit
 * each threshold exactly instead of waiting for chance. Only the last check uses random numbers,
 * from a fixed seed.
 */
#include "game/progression/RewardMath.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

TEST(RewardMath, ScaleCurrencyKeepsExactDecimalProductsWhole) {
    struct Case {
        int amount;
        float factor;
        int expected;
    };
    // 1.3f is slightly below 1.3, so plain truncation of 1500 x 1.3f could give 1949 where 1950 is
    // wanted. True fractions are cut toward zero: 15.6 gives 15 and -15.6 gives -15. Results
    // beyond int stop at its limits, and a factor that is NaN or infinite gives 0.
    for (const Case& c : {Case{1500, 1.3f, 1950}, Case{12, 1.3f, 15}, Case{10, 1.5f, 15}, Case{3, 0.1f, 0},
                          Case{7, 0.7f, 4}, Case{-12, 1.3f, -15}, Case{100, 2.0f, 200}, Case{1000, 1.0e-5f, 0},
                          Case{25, 1.0e3f, 25000}, Case{1000000000, 10.0f, std::numeric_limits<int>::max()},
                          Case{-1000000000, 10.0f, std::numeric_limits<int>::min()}, Case{0, 1.3f, 0},
                          Case{5, std::nanf(""), 0}, Case{5, std::numeric_limits<float>::infinity(), 0}}) {
        SCOPED_TRACE(std::to_string(c.amount) + " x " + std::to_string(c.factor));
        EXPECT_EQ(RewardMath::ScaleCurrency(c.amount, c.factor), c.expected);
    }
}

// The constant curve makes the price independent of the cards bought, so a case can name its curve
// value directly.
RewardMath::CardCostCurve Cost(float curveValue, int initial, int final, int multiplier, int toFinal = 100) {
    RewardMath::CardCostCurve cost;
    cost.curve = engine::AnimationCurve::Constant(0.0f, 1.0f, curveValue);
    cost.initialCost = initial;
    cost.finalCost = final;
    cost.purchaseMultiplier = multiplier;
    cost.purchasesToReachFinal = toFinal;
    return cost;
}

TEST(RewardMath, CardPriceMovesInHalfStepsBeforeTheMultiplier) {
    struct Case {
        std::string name;
        RewardMath::CardCostCurve cost;
        int expected;
    };
    // A quarter of the way from 40 to 41 is 40.25, doubled 80.5, rounded 81. Times 1 and halved as
    // an integer that is 40; times 2 and halved it is 81. At 0.9999 the doubled price 399.98
    // rounds to 400, which gives 200.
    for (const Case& c : {Case{"curve at 0 is the initial cost", Cost(0.0f, 100, 4000, 1), 100},
                          Case{"curve at 1 is the final cost times the multiplier", Cost(1.0f, 100, 4000, 3), 12000},
                          Case{"a half rounds away from zero (80.5 gives 81), an odd multiplier drops it",
                               Cost(0.25f, 40, 41, 1), 40},
                          Case{"the same half kept by an even multiplier", Cost(0.25f, 40, 41, 2), 81},
                          Case{"just below 1 the rounding already reaches the final price", Cost(0.9999f, 100, 200, 1),
                               200},
                          Case{"no purchases to walk: the final price", Cost(0.0f, 100, 4000, 1, 0), 4000}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewardMath::CardPrice(c.cost, 0), c.expected);
    }
    // The curve is read at cards bought / purchases to the final price.
    RewardMath::CardCostCurve linear = Cost(0.0f, 100, 300, 1, 10);
    linear.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // 5 of 10 purchases reads the curve at 0.5: 100 + 0.5 x 200 = 200. Past the tenth purchase the
    // price stays at 300.
    EXPECT_EQ(RewardMath::CardPrice(linear, 5), 200);
    EXPECT_EQ(RewardMath::CardPrice(linear, 10), 300);
    EXPECT_EQ(RewardMath::CardPrice(linear, 40), 300);
}

TEST(RewardMath, RarityDrawCountsThresholdsDownFromAHundred) {
    const std::array<int, 3> weights{70, 25, 5};
    for (int r = 0; r < 100; ++r) {
        // The thresholds are 100-70=30, 30-25=5 and 5-5=0, and the first one the draw reaches
        // decides.
        const AnimalRarity expected = r >= 30 ? AnimalRarity::Normal : r >= 5 ? AnimalRarity::Epic : AnimalRarity::Legendary;
        EXPECT_EQ(RewardMath::RarityForDraw(weights, r), expected) << r;
    }
    // Weights short of 100 leave low draws below every threshold: Normal.
    const std::array<int, 3> short_{10, 10, 10};
    EXPECT_EQ(RewardMath::RarityForDraw(short_, 0), AnimalRarity::Normal);
    // Here the thresholds are 90, 80 and 70: 85 misses the first and reaches the second.
    EXPECT_EQ(RewardMath::RarityForDraw(short_, 85), AnimalRarity::Epic);
    // A weight past the last rarity gives no rarity of its own.
    const std::array<int, 4> extra{0, 0, 0, 100};
    EXPECT_EQ(RewardMath::RarityForDraw(extra, 50), AnimalRarity::Normal);
}

TEST(RewardMath, WeightedPickTakesTheFirstWeightThatUsesTheDrawUp) {
    const std::array<float, 3> weights{1.0f, 1.0f, 2.0f};
    // Each weight is taken off the draw until nothing is left. 1.0 is used up exactly by the first
    // weight, 1.5 leaves 0.5 for the second, and 2.5 leaves 0.5 for the third.
    EXPECT_EQ(RewardMath::WeightedIndexForDraw(weights, 0.0f), 0);
    EXPECT_EQ(RewardMath::WeightedIndexForDraw(weights, 1.0f), 0);
    EXPECT_EQ(RewardMath::WeightedIndexForDraw(weights, 1.5f), 1);
    EXPECT_EQ(RewardMath::WeightedIndexForDraw(weights, 2.5f), 2);
    EXPECT_EQ(RewardMath::WeightedIndexForDraw(weights, 4.5f), 2);  // rounding past the end: the last
    EXPECT_EQ(RewardMath::WeightedIndexForDraw({}, 1.0f), -1);

    // Over many seeded draws in [0, total] the double weight wins about half of them.
    engine::RandomSource random(7);
    int third = 0;
    for (int i = 0; i < 20000; ++i) third += RewardMath::WeightedIndexForDraw(weights, random.Range(0.0f, 4.0f)) == 2;
    // The standard deviation of this share is about 0.0035, so 0.02 leaves ample room.
    EXPECT_NEAR(third / 20000.0, 0.5, 0.02);
}

}  // namespace
