/*
 * Checks that tasks start running at the call, go on as frames are stepped, and pass results,
 * faults and cancellation to whoever awaits them. The helper coroutines suspend on a frame, a
 * delay or another task, and the tests step the world and read the task's state.
 */
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

Task<int> AddAfterFrames(int frames, int value, int& progress) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrameAsync();
        ++progress;
    }
    co_return value + 1;
}

Task<int> Chain(int& progress) {
    int a = co_await AddAfterFrames(1, 1, progress);
    int b = co_await AddAfterFrames(2, a, progress);
    co_return b;
}

Task<void> DelayThenFlag(float seconds, CancellationToken token, bool& done) {
    co_await DelayAsync(seconds, token);
    done = true;
}

Task<int> Fails() {
    co_await NextFrameAsync();
    throw std::runtime_error("bad");
}

// co_await binds tighter than *, so the result is multiplied, not the task: 4 becomes 40.
Task<int> AwaitsSource(Task<int> task) { co_return co_await task * 10; }

using TaskTest = testing_support::WorldFixture;

TEST_F(TaskTest, RunsEagerlyAndContinuesFrameByFrame) {
    int progress = 0;
    Task<int> task = Chain(progress);
    EXPECT_FALSE(task.IsCompleted());
    Step();
    EXPECT_EQ(progress, 1);
    Step();
    EXPECT_FALSE(task.IsCompleted());
    Step();
    ASSERT_TRUE(task.IsCompleted());
    // The first part takes one frame and gives 2, the second takes two frames and gives 3.
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, DelayFollowsGameTimeAndCancellationEndsIt) {
    bool done = false;
    CancellationTokenSource source;
    Task<void> task = DelayThenFlag(0.05f, source.Token(), done);
    StepFrames(2);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);

    bool cancelledDone = false;
    CancellationTokenSource other;
    Task<void> cancelled = DelayThenFlag(1.0f, other.Token(), cancelledDone);
    Step();
    // After the cancel the await does not return normally, so the line that sets the flag is
    // skipped and the task ends as Canceled.
    other.Cancel();
    Step();
    EXPECT_FALSE(cancelledDone);
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
}

TEST_F(TaskTest, FaultsPropagateToAwaiters) {
    Task<int> failing = Fails();
    Task<int> outer = AwaitsSource(failing);
    Step();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(outer.IsFaulted());
    EXPECT_THROW((void)outer.Result(), std::runtime_error);
}

TEST_F(TaskTest, CompletionSourceResumesAwaiterInline) {
    TaskCompletionSource<int> source;
    Task<int> outer = AwaitsSource(source.GetTask());
    EXPECT_FALSE(outer.IsCompleted());
    // No Step comes before the check of outer: this call runs the awaiter to its end before
    // returning, and a second result is refused.
    EXPECT_TRUE(source.TrySetResult(4));
    EXPECT_FALSE(source.TrySetResult(5));
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 40);
}

TEST_F(TaskTest, WorldEndDestroysSuspendedTasks) {
    auto local = std::make_unique<World>();
    // The source outlives the world, so it can still be set after the waiting coroutine's frame is
    // gone.
    TaskCompletionSource<int> never;
    Task<int> waiting = AwaitsSource(never.GetTask());
    int progress = 0;
    Task<int> polling = AddAfterFrames(5, 0, progress);
    local.reset();  // both frames are destroyed; nothing leaks
    EXPECT_FALSE(waiting.IsCompleted());
    never.TrySetResult(1);  // the destroyed awaiter is not resumed
    EXPECT_FALSE(waiting.IsCompleted());
}

}  // namespace
}  // namespace engine
