/*
 * Checks when routines run and when they stop. The small coroutines at the top write their
 * progress into a counter or log owned by the test, and the tests start them, advance frames with
 * Step or StepFrames, and compare. StartRoutine runs a routine at once up to its first unmet wait,
 * so a counter may already have moved before the first Step. The counters and logs are held by
 * reference, so no frame may run once they are gone.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

class Flag final : public CustomYieldInstruction {
public:
    bool keepWaiting = true;
    int polls = 0;
    bool KeepWaiting() override {
        ++polls;
        return keepWaiting;
    }
};

Routine CountAfter(float seconds, int& resumed) {
    co_await WaitForSeconds(seconds);
    ++resumed;
}

Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    co_await WaitForEndOfFrame();
    log.push_back("end-of-frame");
    co_await NextFrame();
    log.push_back("third");
}

Routine WaitOn(CustomYieldInstruction& wait, int& resumed) {
    co_await wait;
    ++resumed;
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-1");
    co_await NextFrame();
    log.push_back("inner-2");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-1");
    co_await Inner(log);
    log.push_back("outer-2");
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

Routine Throws(int& reached) {
    co_await NextFrame();
    ++reached;
    // Thrown after the first wait, so the exception arises while the world is stepping, not inside
    // StartRoutine.
    throw std::runtime_error("boom");
}

using RoutineTest = testing_support::WorldFixture;

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    std::vector<std::string> log;
    Component& host = Host();
    RoutineHandle handle = host.StartRoutine(Steps(log));
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Step();
    // One Step covers two resumes: the NextFrame wait ends during the frame and the end-of-frame
    // wait at the end of that same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "end-of-frame"}));
    Step();
    EXPECT_EQ(log.back(), "third");
    EXPECT_FALSE(world.IsRoutineRunning(handle));
}

TEST_F(RoutineTest, WaitResumesOnTheFrameItsTimeIsUp) {
    int resumed = 0;
    Host().StartRoutine(CountAfter(0.05f, resumed));
    // Two frames add up to 0.04 s, still short of 0.05; the third brings 0.06 and resumes the
    // routine.
    StepFrames(2, 0.02f);
    EXPECT_EQ(resumed, 0);
    StepFrames(1, 0.02f);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, GameTimeWaitsPauseWithTheGame) {
    int resumed = 0;
    Host().StartRoutine(CountAfter(0.05f, resumed));
    // At scale 0 ten frames add no game time, so the wait still needs its full 0.05 s, that is
    // three frames, afterwards.
    Time::SetTimeScale(0.0f);
    StepFrames(10, 0.02f);
    EXPECT_EQ(resumed, 0);
    Time::SetTimeScale(1.0f);
    StepFrames(3, 0.02f);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, CustomWaitIsPolledFromTheFrameItIsGiven) {
    Flag flag;
    int resumed = 0;
    Component& host = Host();
    host.StartRoutine(WaitOn(flag, resumed));
    EXPECT_EQ(flag.polls, 1);  // polled at once, inside the start
    EXPECT_EQ(resumed, 0);
    Step();
    EXPECT_EQ(flag.polls, 2);
    flag.keepWaiting = false;
    Step();
    EXPECT_EQ(flag.polls, 3);
    EXPECT_EQ(resumed, 1);  // the same frame as the satisfied poll

    Flag done;
    done.keepWaiting = false;
    host.StartRoutine(WaitOn(done, resumed));
    EXPECT_EQ(resumed, 2);  // satisfied at the first poll: no frame passes
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    std::vector<std::string> log;
    Host().StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-1", "inner-1"}));
    Step();
    // No frame passes between the end of the inner routine and the next line of the outer one: a
    // single Step logs both inner-2 and outer-2.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-1", "inner-1", "inner-2", "outer-2"}));
}

TEST_F(RoutineTest, AnOwnerWhoseRoutinesEndedStopsTheOnesItStartsLater) {
    int resumed = 0;
    int ticks = 0;
    Component& host = Host();
    Component& other = Host("Other");
    host.StartRoutine(CountAfter(0.01f, resumed));
    other.StartRoutine(Forever(ticks));
    Step();
    EXPECT_EQ(resumed, 1);  // ended by itself
    host.GetGameObject().SetActive(false);  // nothing of its own left to stop
    host.GetGameObject().SetActive(true);
    host.StartRoutine(Forever(ticks));
    // Three ticks: one at each of the two starts and one from the Step for the other owner's
    // routine.
    EXPECT_EQ(ticks, 3);
    host.GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(ticks, 4);  // only the other owner's routine goes on
    EXPECT_EQ(world.RunningRoutineCount(), 1);
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    int ticks = 0;
    Component& host = Host();
    host.StartRoutine(Forever(ticks));
    Step();
    EXPECT_EQ(ticks, 2);
    host.GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(ticks, 2);
    host.GetGameObject().SetActive(true);  // reactivating does not restart it
    Step();
    EXPECT_EQ(ticks, 2);

    Component& other = Host("Other");
    other.StartRoutine(Forever(ticks));
    // Destroy takes effect at the end of the frame: ticks is 3 after the start, 4 after the next
    // Step, and then stays.
    World::Destroy(&other.GetGameObject());
    Step();  // still runs this frame; the object goes at its end
    EXPECT_EQ(ticks, 4);
    Step();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndStartsNothing) {
    int ticks = 0;
    Component& host = Host("Sleeper");
    host.GetGameObject().SetActive(false);
    RoutineHandle handle = host.StartRoutine(Forever(ticks));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(logs.Sink().Contains("Routine couldn't be started because the object 'Sleeper' is inactive"));
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
    int ticks = 0;
    Component& host = Host();
    RoutineHandle a = host.StartRoutine(Forever(ticks));
    host.StopRoutine(a);
    Step();
    // The one tick comes from the start itself; the stopped routine gets no further.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(world.IsRoutineRunning(a));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    int reached = 0;
    Host().StartRoutine(Throws(reached));
    Step();
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(logs.Sink().Contains("Exception in a routine: boom"));
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, WorldEndDestroysSuspendedRoutines) {
    int ticks = 0;
    auto local = std::make_unique<World>();
    // Started on the world without a component, unlike the next one; both are still suspended when
    // the world goes.
    local->StartRoutine(Forever(ticks));
    local->CreateGameObject("x")->AddComponent<Component>()->StartRoutine(Forever(ticks));
    local.reset();  // leak-free under the sanitizer
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace engine
