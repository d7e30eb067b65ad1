/*
 * Simulates frames with SmoothDamp, for floats and for Vector3. The caller keeps the velocity and
 * passes it back in on every call, since SmoothDamp updates it, so each run carries both value and
 * velocity from frame to frame.
 */
#include "engine/core/Smoothing.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::mathf::SmoothDamp;

TEST(SmoothDamp, EasesInWithoutOvershootAndComesToRest) {
    for (float target : {10.0f, -4.0f}) {
        SCOPED_TRACE(target);
        float value = 0.0f;
        float velocity = 0.0f;
        float previousGap = std::fabs(target);
        for (int frame = 0; frame < 300; ++frame) {
            value = SmoothDamp(value, target, velocity, 0.5f, 1.0f / 60.0f);
            const float gap = std::fabs(target - value);
            ASSERT_LE(gap, previousGap + 1e-6f) << frame;          // always closing in
            // Multiplying by target makes one check serve both signs: for target -4, a value of -3
            // gives 4, while an overshoot to -5 gives -4.
            ASSERT_GE((target - value) * target, -1e-6f) << frame;  // never past the target
            previousGap = gap;
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(SmoothDamp, ASmoothTimeIsRoughlyTheTimeToArriveAndMaxSpeedCapsTheStep) {
    float value = 0.0f;
    float velocity = 0.0f;
    // 30 frames of 1/60 s make 0.5 s, just the smooth time.
    for (int frame = 0; frame < 30; ++frame) value = SmoothDamp(value, 1.0f, velocity, 0.5f, 1.0f / 60.0f);
    EXPECT_GT(value, 0.5f);  // most of the way after the smooth time
    EXPECT_LT(value, 1.0f);

    float capped = 0.0f;
    float cappedVelocity = 0.0f;
    // A speed limit of 2 over a 0.1 s step allows at most 0.2, however far the target is.
    capped = SmoothDamp(capped, 100.0f, cappedVelocity, 0.1f, 0.1f, 2.0f);
    EXPECT_LE(capped, 2.0f * 0.1f + 1e-4f);

    // No time, no change.
    float still = 3.0f;
    EXPECT_EQ(SmoothDamp(still, 5.0f, velocity, 0.5f, 0.0f), 3.0f);
}

TEST(SmoothDamp, VectorsMoveStraightAtTheTarget) {
    engine::Vector3 value{};
    engine::Vector3 velocity{};
    const engine::Vector3 target{3.0f, 0.0f, 4.0f};
    for (int frame = 0; frame < 20; ++frame) {
        value = SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
        // A point on the line from the origin to (3, 0, 4) has x / z = 3 / 4; the cross-multiplied
        // form also works at zero.
        EXPECT_NEAR(value.x * 4.0f, value.z * 3.0f, 1e-4f);  // on the line to the target
    }
    for (int frame = 0; frame < 300; ++frame) value = SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR((value - target).Magnitude(), 0.0f, 1e-3f);

    engine::Vector3 capped{};
    engine::Vector3 cappedVelocity{};
    capped = SmoothDamp(capped, {100.0f, 0.0f, 0.0f}, cappedVelocity, 0.1f, 0.1f, 2.0f);
    EXPECT_LE(capped.Magnitude(), 0.2f + 1e-4f);
}

}  // namespace
