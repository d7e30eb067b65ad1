/*
 * Runs a RandomManager in two fresh worlds and requires the same captured log lines from both, so
 * its numbers cannot depend on earlier draws.
 */
#include "game/core/RandomManager.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/support/WorldFixture.h"

namespace {

std::vector<std::string> RunLoggedDraws() {
    engine::ScopedLogCapture capture;
    engine::World world;
    engine::Random::InitState(99);
    (void)engine::Random::Value();  // whatever ran before, the manager restarts the sequence
    world.CreateGameObject("Random")->AddComponent<RandomManager>();
    // 540 steps of 0.1 s make 54 s, just past the second log line.
    world.StepFrames(54 * 10, 0.1f);
    return capture.Sink().Lines();
}

TEST(RandomManager, TwoRunsLogTheSameNumbers) {
    std::vector<std::string> first = RunLoggedDraws();
    std::vector<std::string> second = RunLoggedDraws();
    ASSERT_EQ(first.size(), 2u);  // at start and after 53 s
    EXPECT_EQ(first, second);
    EXPECT_EQ(RandomManager::IntRandomsCalled(), 4);
}

}  // namespace
