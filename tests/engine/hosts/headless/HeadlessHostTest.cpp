/*
 * Checks that the headless host advances game time by its fixed step: 1 s at 0.25 s takes 4
 * frames, 2 more reach frame 6, and after Quit none run.
 */
#include "engine/hosts/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

TEST(HeadlessHost, StepsFixedFramesAndStopsWhenTheWorldQuits) {
    engine::World world;
    engine::HeadlessHost host(world, 0.25f);
    EXPECT_EQ(host.RunSeconds(1.0f), 4);
    EXPECT_FLOAT_EQ(engine::Time::TimeSinceStart(), 1.0f);
    EXPECT_EQ(host.RunUntil([] { return engine::Time::FrameCount() == 6; }, 100), 2);
    world.Quit();
    EXPECT_EQ(host.RunFrames(10), 0);
}

}  // namespace
