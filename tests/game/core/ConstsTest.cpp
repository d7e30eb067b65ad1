/*
 * Checks that the constant backwards rotation matches one computed from the direction vectors.
 */
#include "game/core/Consts.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

TEST(Consts, BackwardsRotationLooksAlongBackwardsWithUpUp) {
    const engine::Quaternion look =
        engine::Quaternion::LookRotation(TWUtils::Consts::Vec3Backwards, TWUtils::Consts::Vec3Up);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(look, TWUtils::Consts::backwardsRot)), 1.0f, 1e-6f);
    const engine::Vector3 forward = TWUtils::Consts::backwardsRot * TWUtils::Consts::Vec3Forwards;
    EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
}

}  // namespace
