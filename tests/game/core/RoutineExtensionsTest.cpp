/*
 * Drives routines, global and keyed runners and timers by stepping a test world frame by frame.
 * Many starters run the routine's first step inside the start call, so the tests check counters
 * both before and after the first Step. Time moves only when a test steps the world, which makes
 * the number of frames and the delta of each frame part of the expected result. Callbacks capture
 * local counters by reference, so those locals must live as long as the routine can still run.
 */
#include "game/core/RoutineExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/Exceptions.h"
#include "game/core/OrvelUtils_Routines.h"
#include "game/core/RoutineRunner.h"
#include "game/core/UniTimer.h"
#include "game/core/YieldInstructions.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Routine;
using testing_support::WorldFixture;

class RoutineExtensionsTest : public WorldFixture {};

Routine WaitBoth(std::shared_ptr<CustomYieldable> x, std::shared_ptr<CustomYieldable> y, int& count) {
    // (g++ 12 cannot keep a braced list alive across a suspension: build the list first.)
    std::vector<std::shared_ptr<engine::CustomYieldInstruction>> waits;
    waits.push_back(x);
    // A null entry is nothing to wait for: the composite must still finish once x and y have
    // completed.
    waits.push_back(nullptr);
    waits.push_back(y);
    co_await std::make_shared<CompositeYieldInstruction>(std::move(waits));
    ++count;
}

TEST_F(RoutineExtensionsTest, TransitionOfNoLengthCompletesInsideTheStart) {
    std::vector<float> progress;
    bool complete = false;
    // With no duration the progress callback gets 1 once and completion follows before the call
    // returns, so no frame is stepped here.
    RoutineExtensions::TransitionCallback(Host(), 0.0f, [&](float p) { progress.push_back(p); },
                                          [&] { complete = true; });
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_TRUE(complete);
}

TEST_F(RoutineExtensionsTest, TransitionRisesWithGameTimeAndEndsWithExactlyOne) {
    Step(0.25f);  // the start call reads this frame's delta
    std::vector<float> progress;
    std::vector<std::string> order;
    RoutineExtensions::TransitionCallback(
        Host(), 1.0f,
        [&](float p) {
            progress.push_back(p);
            order.push_back("progress");
        },
        [&] { order.push_back("complete"); });
    // The start call already counts one delta of 0.25, and three frames add the rest: 0.25, 0.5,
    // 0.75, 1.
    StepFrames(3, 0.25f);
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(order.back(), "complete");
    EXPECT_EQ(order[order.size() - 2], "progress");
}

TEST_F(RoutineExtensionsTest, LoopOfNoLengthGivesTheFrameBack) {
    int calls = 0;
    // A loop whose passes take no time would never leave the frame if it did not yield after each
    // one. One pass in the start call and one in each of two frames make 3.
    RoutineExtensions::TransitionLoopCallback(Host(), 0.0f, [&](float) { ++calls; });
    EXPECT_EQ(calls, 1);
    StepFrames(2);
    EXPECT_EQ(calls, 3);
}

TEST_F(RoutineExtensionsTest, ConditionAndWaitAll) {
    int done = 0;
    RoutineExtensions::ConditionCallback(Host(), [] { return true; }, [&] { ++done; });
    EXPECT_EQ(done, 1);  // during the start call
    EXPECT_THROW(RoutineExtensions::ConditionCallback(Host(), nullptr, [&] { ++done; }), ArgumentNullException);
    try {
        RoutineExtensions::ConditionCallback(Host(), nullptr, nullptr);
    } catch (const ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "Condition callback cannot be null (Parameter '_conditionCallback')");
    }

    int all = 0;
    RoutineExtensions::WaitAll(Host(), [&] { ++all; });
    EXPECT_EQ(all, 0);
    Step();
    EXPECT_EQ(all, 1);  // one frame after the start, even with nothing to wait for

    auto a = std::make_shared<CustomYieldable>();
    auto b = std::make_shared<CustomYieldable>();
    int both = 0;
    engine::Component& host = Host();
    host.StartRoutine(WaitBoth(a, b, both));
    // One finished wait is not enough, so two frames pass without a count. The composite notices b
    // in the first frame after it completes.
    a->Complete();
    StepFrames(2);
    EXPECT_EQ(both, 0);
    b->Complete();
    Step();
    EXPECT_EQ(both, 1);
}

TEST_F(RoutineExtensionsTest, GlobalHostSurvivesSceneLoadsAndIsRemadeWhenDestroyed) {
    world.RegisterScene({"Next", 1, {}});
    int calls = 0;
    // The delay is still pending when the scene changes, so the callback arrives only if the
    // routine's host is kept across the load.
    RoutineExtensions::StartGlobalRoutine(RoutineExtensions::DelayedCallbackRoutine(0.05f, [&] { ++calls; }));
    world.LoadScene("Next");
    StepFrames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(RoutineExtensions::GlobalHost(), nullptr);
    // Once the frame has passed, GlobalHost gives null instead of a dangling pointer, and the next
    // global start creates a new host.
    engine::World::Destroy(&RoutineExtensions::GlobalHost()->GetGameObject());
    Step();
    EXPECT_EQ(RoutineExtensions::GlobalHost(), nullptr);
    RoutineExtensions::StartGlobalRoutine(RoutineExtensions::NextFrameRoutine([&] { ++calls; }));
    EXPECT_NE(RoutineExtensions::GlobalHost(), nullptr);
    Step();
    EXPECT_EQ(calls, 2);
}

TEST_F(RoutineExtensionsTest, FrameCountedAndTimedStarters) {
    engine::Component& host = Host();
    int zero = 0, two = 0;
    TarnWick::OrvelUtils::ExecuteAfterFrames(host, 0, [&] { ++zero; });
    EXPECT_EQ(zero, 1);  // the first poll
    // The start call makes the first poll and each Step one more, so a count of 2 runs out on the
    // second Step.
    TarnWick::OrvelUtils::ExecuteAfterFrames(host, 2, [&] { ++two; });
    Step();
    EXPECT_EQ(two, 0);
    Step();
    EXPECT_EQ(two, 1);  // the third poll

    int now = 0;
    // A wait of zero runs the callback at once and returns an invalid handle, so a caller cannot
    // count on getting a routine to stop.
    EXPECT_FALSE(TarnWick::OrvelUtils::WaitToExecute(host, 0.0f, [&] { ++now; }).IsValid());
    EXPECT_EQ(now, 1);

    int timedOut = 0;
    // The condition never holds, so only the time limit can trigger the callback. It is checked at
    // 0.9 s and 1.1 s, not at 1 s, because ten float steps of 0.1 need not add up to exactly 1.
    // The last five frames show that it runs once.
    TarnWick::OrvelUtils::ExecuteOnConditionOrAfterTime(host, [] { return false; }, 1.0f, [&] { ++timedOut; });
    StepFrames(9, 0.1f);
    EXPECT_EQ(timedOut, 0);
    StepFrames(2, 0.1f);
    EXPECT_EQ(timedOut, 1);
    StepFrames(5, 0.1f);
    EXPECT_EQ(timedOut, 1);

    int endOfFrame = 0;
    TarnWick::OrvelUtils::ExecuteAtEndOfFrame(host, [&] { ++endOfFrame; });
    EXPECT_EQ(endOfFrame, 0);
    Step();
    EXPECT_EQ(endOfFrame, 1);
}

// Counts on its first step and again on every frame it is resumed, so a count that stands still
// means the routine was stopped.
Routine Ticks(int& count) {
    for (;;) {
        ++count;
        co_await engine::NextFrame();
    }
}

TEST_F(RoutineExtensionsTest, RegisteredKeyRunsAtMostOneRoutine) {
    using TarnWick::RoutineRunner;
    int first = 0, second = 0;
    // With false, a later start under the same key replaces the running routine. The first keeps
    // the 1 from its start call, while the second counts in its start call and again in the Step,
    // giving 2.
    RoutineRunner::StartRegisteredRoutine("key", Ticks(first), false);
    RoutineRunner::StartRegisteredRoutine("key", Ticks(second), false);
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // With true, a key in use makes the start fail. The refused routine must not even take its
    // first step, or the first counter would rise to 2.
    EXPECT_THROW(RoutineRunner::StartRegisteredRoutine("key", Ticks(first), true), OperationCanceledError);
    Step();
    EXPECT_EQ(second, 3);  // the registered one keeps running
    EXPECT_EQ(first, 1);

    EXPECT_FALSE(RoutineRunner::StopRegisteredRoutine("missing"));
    EXPECT_TRUE(RoutineRunner::StopRegisteredRoutine("key"));
    Step();
    EXPECT_EQ(second, 3);

    // A routine that ends within its first step leaves no key behind.
    RoutineRunner::StartRegisteredRoutine("quick", RoutineExtensions::ConditionCallbackRoutine([] { return true; },
                                                                                               nullptr),
                                          true);
    EXPECT_FALSE(RoutineRunner::HasRegisteredRoutine("quick"));
    ASSERT_NE(RoutineRunner::Instance(), nullptr);
    EXPECT_TRUE(RoutineRunner::Instance()->GetGameObject().HiddenInHierarchy());
}

engine::Task<void> Count(int& calls) {
    ++calls;
    co_return;
}

TEST_F(RoutineExtensionsTest, TimerCallsEachPeriodUntilStopped) {
    int calls = 0;
    auto timer = std::make_unique<UniTimer>(2.0f, [&calls] { return Count(calls); });
    // Nineteen steps reach 1.9 s, short of the 2 s period, and two more reach 2.1 s. Staying clear
    // of the boundary keeps float rounding out of the result.
    StepFrames(19, 0.1f);
    EXPECT_EQ(calls, 0);
    StepFrames(2, 0.1f);
    EXPECT_EQ(calls, 1);
    timer.reset();  // still runs without a holder
    // These steps take the total to 4.1 s, just past the end of the second period.
    StepFrames(20, 0.1f);
    EXPECT_EQ(calls, 2);

    int stopped = 0;
    UniTimer other(1.0f, [&stopped] { return Count(stopped); });
    StepFrames(5, 0.1f);
    // Stopped halfway through its first period, so the wait already under way has to be dropped
    // too.
    other.Stop();
    StepFrames(20, 0.1f);
    EXPECT_EQ(stopped, 0);
}

}  // namespace
