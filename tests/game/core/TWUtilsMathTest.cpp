/*
 * Checks the maths helpers against values that can be worked out by hand: exponential decay for
 * numbers, vectors, rotations and angles, then turning along a circle, projection and attenuation.
 * Most tests run a small table of cases, with a trace that names the failing one. Results that
 * pass through roots or trigonometry are compared within a tolerance.
 */
#include "game/core/TWUtilsMath.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

namespace Math = TWUtils::Math;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

TEST(ExponentialDecay, CoversTheSmoothingFractionPerSecond) {
    struct Case {
        float deltaTime;
        float smoothing;
        float expected;
    };
    // The values follow b + (a - b) * (1 - smoothing)^dt. For dt 2 and smoothing 0.5 the remaining
    // part is 0.25, so 0 toward 10 gives 7.5. Smoothing 1 arrives in any step above zero, and dt 0
    // does not move.
    for (const Case& c : {Case{1, 0.5f, 5}, Case{2, 0.5f, 7.5f}, Case{0.3f, 1, 10}, Case{5, 1, 10}, Case{0, 0.5f, 0}}) {
        SCOPED_TRACE(testing::Message() << "dt " << c.deltaTime << ", smoothing " << c.smoothing);
        EXPECT_FLOAT_EQ(Math::ExponentialDecayLerp(0.0f, 10.0f, c.deltaTime, c.smoothing), c.expected);
    }
    // Two half steps land where one whole step does.
    const float halfway = Math::ExponentialDecayLerp(0.0f, 10.0f, 0.5f, 0.3f);
    // This is what makes the result independent of the frame rate: 0.7^0.5 * 0.7^0.5 = 0.7.
    EXPECT_FLOAT_EQ(Math::ExponentialDecayLerp(halfway, 10.0f, 0.5f, 0.3f),
                    Math::ExponentialDecayLerp(0.0f, 10.0f, 1.0f, 0.3f));

    const Vector3 v = Math::ExponentialDecayLerp(Vector3{0, 2, -4}, Vector3{10, 4, 4}, 1.0f, 0.5f);
    EXPECT_EQ(v, (Vector3{5, 3, 0}));
    const Vector2 w = Math::ExponentialDecayLerp(Vector2{0, 2}, Vector2{10, 4}, 1.0f, 0.5f);
    EXPECT_EQ(w, (Vector2{5, 3}));

    const Quaternion target = Quaternion::Euler(0, 90, 0);
    const Quaternion reached = Math::ExponentialDecayLerp(Quaternion::Identity(), target, 1.0f, 1.0f);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(Quaternion::Dot(reached, target), 1.0f, 1e-6f);
}

TEST(ExponentialDecayLerpAngle, TurnsTheShortWayWithoutWrapping) {
    struct Case {
        float a;
        float b;
        float smoothing;
        float expected;
    };
    // The shortest turn is added to the start and not wrapped: 350 toward 10 is +20, giving 370.
    // From 10 toward 350 it is -20, half of which gives 0. A turn of exactly 180 goes the positive
    // way.
    for (const Case& c : {Case{350, 10, 1, 370}, Case{10, 350, 0.5f, 0}, Case{0, 180, 1, 180}, Case{0, 190, 1, -170},
                          Case{-720, 30, 1, -690}}) {
        SCOPED_TRACE(testing::Message() << c.a << " toward " << c.b);
        EXPECT_FLOAT_EQ(Math::ExponentialDecayLerpAngle(c.a, c.b, 1.0f, c.smoothing), c.expected);
    }
}

TEST(Slerp2D, TurnsAlongTheCircle) {
    const Vector2 half = Math::Slerp(Vector2{1, 0}, Vector2{0, 1}, 0.5f);
    EXPECT_NEAR(half.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(half.y, std::sqrt(0.5f), 1e-6f);
    // The decay form does not clamp its step: a smoothing above 1 overshoots.
    const Vector2 past = Math::ExponentialDecaySlerp(Vector2{1, 0}, Vector2{0, 1}, 1.0f, 2.0f);
    // Smoothing 2 over one second gives a step of 1 - (1 - 2) = 2, so the 90 degree turn becomes
    // 180.
    EXPECT_NEAR(past.x, -1.0f, 1e-5f);
    EXPECT_NEAR(past.y, 0.0f, 1e-5f);
}

TEST(Slerp2D, NearlyEqualVectorsGiveTheStartNotNaN) {
    const Vector2 v{0.15005304f, 0.98867798f};
    // Guards the test's own premise: acos of a value above 1 is NaN, and without that input the
    // checks below would prove nothing.
    ASSERT_GT(Vector2::Dot(v, v), 1.0f);  // rounding puts the dot just past 1
    for (float percent : {0.0f, 0.5f, 1.0f}) {
        const Vector2 result = Math::Slerp(v, v, percent);
        EXPECT_FALSE(std::isnan(result.x) || std::isnan(result.y));
        EXPECT_NEAR(result.x, v.x, 1e-6f);
        EXPECT_NEAR(result.y, v.y, 1e-6f);
    }
}

TEST(ScalarProjection, NormalisesTheDirectionUnlessToldItIs) {
    EXPECT_FLOAT_EQ(Math::ScalarProjection(3, 4, 2, 0, false), 3.0f);
    // Told that (2, 0) is already normalised, the helper uses it as it is: 3 * 2 = 6 instead of 3.
    EXPECT_FLOAT_EQ(Math::ScalarProjection(3, 4, 2, 0, true), 6.0f);
    EXPECT_FLOAT_EQ(Math::ScalarProjection(3, 4, 0, 0.5f, false), 4.0f);
}

TEST(Attenuation, FallsWithTheSquareOfScaledDistance) {
    struct Case {
        float falloff;
        float distance;
        float expected;
    };
    // Without falloff the strength is 1 / (1 + d)^2, so distance 3 gives 1/16. With falloff 0.25 a
    // strength that has dropped to 0.25 or below becomes 0, while distance 0 still gives 1.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 0.25f}, Case{0, 3, 1.0f / 16}, Case{0.25f, 1, 0},
                          Case{0.25f, 3, 0}, Case{0.1f, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "falloff " << c.falloff << ", distance " << c.distance);
        EXPECT_NEAR(Math::Attenuation_RadiusFalloff(1, c.falloff, Vector3{}, Vector3{0, c.distance, 0}), c.expected,
                    1e-6f);
    }
}

TEST(Attenuation, FullStrengthWithinTheInnerRadius) {
    struct Case {
        float distance;
        float expected;
    };
    // Outer radius 3, inner radius 2: as written the strength grew past 1 inside 2, without bound at 1.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{1.5f, 1}, Case{2, 1}, Case{3, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // Both points are shifted by (1, 1, 1), so the result has to come from their separation.
        // Distance 3 lies one unit past the inner radius and gives 1 / (1 + 1)^2 = 0.25.
        EXPECT_NEAR(Math::Attenuation_InnerOuterRadiusFalloff(3, 2, 0, Vector3{1, 1, 1}, Vector3{1 + c.distance, 1, 1}),
                    c.expected, 1e-6f);
    }
}

}  // namespace
