/*
 * Checks that TimeManager takes one anchor from the system clock and then counts on with game
 * time. A fake clock two hours ahead of UTC makes both visible.
 */
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include "engine/core/SystemClock.h"
#include "tests/support/WorldFixture.h"

namespace {

class TimeManagerTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<engine::FakeSystemClock> clock = std::make_shared<engine::FakeSystemClock>(
        engine::DateTime(2024, 3, 5, 7, 8, 9, engine::DateTimeKind::Utc), engine::TimeSpan::FromHours(2));
    engine::ScopedSystemClock scoped{clock};
    // The flag is static, so clearing it makes each test take a new anchor.
    void SetUp() override { TimeManager::SetHasInitialised(false); }
};

TEST_F(TimeManagerTest, ReadingsFollowRealTimeNotTheDeviceClock) {
    const engine::DateTime first = TimeManager::Now();
    clock->Advance(engine::TimeSpan::FromHours(5));  // the player changes the device clock
    // Ten frames of 0.1 s make the one second expected below; the five hours must not appear.
    StepFrames(10, 0.1f);
    const engine::DateTime second = TimeManager::Now();
    EXPECT_NEAR((second - first).TotalSeconds(), 1.0, 1e-4);
}

TEST_F(TimeManagerTest, FirstUtcReadingTakesTheAnchor) {
    const engine::DateTime utc = TimeManager::UtcNow();
    EXPECT_TRUE(TimeManager::HasInitialised());
    const engine::DateTime local = TimeManager::Now();
    EXPECT_NEAR((local - utc).TotalHours(), 2.0, 1e-6);
    EXPECT_EQ(local.Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(utc.Kind(), engine::DateTimeKind::Utc);
}

}  // namespace
