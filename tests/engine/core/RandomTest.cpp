/*
 * Pins down RandomSource, an xorshift128 generator, and the shared stream behind the static Random
 * functions. Fixed outputs guard the algorithm and the seeding; range tests check which ends can
 * be drawn. To reach an end without luck, StateYielding works out a state whose next output is a
 * chosen number, and SetState puts it in place before the draw.
 */
#include "engine/core/Random.h"

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A state whose next raw output is exactly `output`: the output step of xorshift128 can be run backwards.
RandomSource::State StateYielding(std::uint32_t output) {
    const std::uint32_t y = 0x12345678u;
    const std::uint32_t z = 0x9ABCDEF0u;
    const std::uint32_t w = 0x0F1E2D3Cu;
    // output = w ^ (w >> 19) ^ t ^ (t >> 8), with t = x ^ (x << 11).
    const std::uint32_t u = output ^ w ^ (w >> 19);
    // Undoes u = t ^ (t >> 8). Each shift by 8 cancels one more byte, and after 24 bits nothing of
    // a 32-bit number is left to cancel.
    const std::uint32_t t = u ^ (u >> 8) ^ (u >> 16) ^ (u >> 24);
    // Undoes t = x ^ (x << 11) in the same way; the next term would shift by 33 and drop out.
    const std::uint32_t x = t ^ (t << 11) ^ (t << 22);
    return {x, y, z, w};
}

TEST(RandomSource, SameSeedGivesTheSameSequenceOnEveryMachine) {
    RandomSource source(12345);
    // Fixed outputs of the algorithm itself, so that a change of generator or seeding shows up.
    EXPECT_EQ(source.NextUInt(), 692788716u);
    EXPECT_EQ(source.NextUInt(), 3673367756u);
    EXPECT_EQ(source.NextUInt(), 558115199u);
    EXPECT_EQ(source.NextUInt(), 1391799970u);

    source.InitState(12345);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(source.Range(0, 2000));
    // These draws match the raw outputs above scaled to the range, not taken modulo: 692788716 *
    // 2000 / 2^32 is 322.6, which gives 322, where the remainder would be 716.
    EXPECT_EQ(draws, (std::vector<int>{322, 1710, 259, 648, 274}));
}

TEST(RandomSource, StreamsAreIndependent) {
    RandomSource a(7);
    RandomSource b(7);
    RandomSource other(8);
    const std::uint32_t first = a.NextUInt();
    EXPECT_NE(first, other.NextUInt());
    a.NextUInt();
    EXPECT_EQ(b.NextUInt(), first);  // b did not move with a
}

TEST(RandomSource, StateRoundTripsAndAllZeroIsRefused) {
    RandomSource source(99);
    source.NextUInt();
    const RandomSource::State saved = source.GetState();
    const std::uint32_t next = source.NextUInt();
    source.SetState(saved);
    EXPECT_EQ(source.NextUInt(), next);

    // xorshift never leaves an all-zero state and would give 0 for ever, so the default state
    // takes its place.
    source.SetState({});
    EXPECT_EQ(source.GetState(), RandomSource().GetState());
}

TEST(RandomSource, ValueReachesBothEnds) {
    RandomSource source;
    source.SetState(StateYielding(0x7FFFFFu));
    EXPECT_EQ(source.Value(), 1.0f);
    // Only the low 23 bits count for Value: 0x7FFFFF has them all set and gives 1, this one has
    // them clear and gives 0.
    source.SetState(StateYielding(0xFF800000u));  // high bits set, low 23 clear
    EXPECT_EQ(source.Value(), 0.0f);
}

TEST(RandomSource, FloatRangeIncludesBothEnds) {
    RandomSource source;
    source.SetState(StateYielding(0x7FFFFFu));
    EXPECT_EQ(source.Range(0.1f, 0.7f), 0.7f);
    source.SetState(StateYielding(0u));
    EXPECT_EQ(source.Range(0.1f, 0.7f), 0.1f);

    source.InitState(3);
    for (int i = 0; i < 2000; ++i) {
        const float v = source.Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
    }
}

TEST(RandomSource, IntRangeExcludesMaxAndCoversTheRest) {
    struct Case {
        int min;
        int max;
    };
    RandomSource source(11);
    for (const Case& c : {Case{0, 3}, Case{-5, -1}, Case{-2, 2}, Case{10, 11}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = source.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
    }
}

TEST(RandomSource, IntRangeWithMaxNotAboveMinGivesMin) {
    RandomSource source(1);
    const RandomSource::State before = source.GetState();
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, -3), 5);
    EXPECT_EQ(source.GetState(), before);  // nothing drawn
}

TEST(RandomSource, FullIntRangeDoesNotOverflow) {
    RandomSource source(2);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range, 4294967295, does not fit in an int, so max - min must not be
        // computed in int.
        const int v = source.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(Random, GlobalStreamRestartsOnInitState) {
    Random::InitState(12345);
    const int first = Random::Range(0, 2000);
    const float second = Random::Value();
    Random::InitState(12345);
    EXPECT_EQ(Random::Range(0, 2000), first);
    EXPECT_EQ(Random::Value(), second);
    EXPECT_EQ(first, 322);
}

}  // namespace
}  // namespace engine
