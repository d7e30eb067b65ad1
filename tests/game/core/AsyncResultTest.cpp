/*
 * Pins down when handlers run on a result that arrives later, on a stream of results and on a
 * queue of jobs. AsyncResult and AsyncStream are driven directly, with no frames involved: the
 * tests subscribe, complete, fail or cancel, and look at which handlers ran. AsyncCallbackQueue
 * chains jobs that return an AsyncResult and folds their values into one final result. It moves on
 * by frames, so its tests need the world fixture and step it.
 */
#include "game/core/AsyncResult.h"

#include <gtest/gtest.h>

#include "game/core/AsyncCallbackQueue.h"
#include "game/core/AsyncStream.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

std::exception_ptr SomeError() { return std::make_exception_ptr(std::runtime_error("failed")); }

TEST(AsyncResult, OnCompleteRunsOnceAndAtOnceWhenCompleted) {
    AsyncResult<int> result;
    std::vector<int> once, event;
    // OnComplete is for one call and is used up by the first Complete, while AddCompleted stays
    // subscribed until removed.
    result.OnComplete([&](int v) { once.push_back(v); });
    result.AddCompleted([&](int v) { event.push_back(v); });
    result.Complete(1);
    result.Complete(2);
    EXPECT_EQ(once, (std::vector<int>{1}));
    EXPECT_EQ(event, (std::vector<int>{1, 2}));  // the event's own handler runs at every Complete
    // A handler added after completion runs before OnComplete returns and gets the latest value,
    // 2, not the first.
    int late = 0;
    result.OnComplete([&](int v) { late = v; });
    EXPECT_EQ(late, 2);
}

TEST(AsyncResult, HandlersRunBeforeItCountsAsCompleted) {
    AsyncResult<int> result;
    std::vector<int> inner;
    // Starts as true, so the check for false also proves that the handler ran.
    bool completedDuringRun = true;
    int id = 0;
    // The handler needs its own id to remove itself. It captures the variable by reference,
    // because the id is assigned only after the lambda has been made.
    id = result.AddCompleted([&](int) {
        completedDuringRun = result.IsCompleted();
        result.OnComplete([&](int v) { inner.push_back(v); });  // subscribed, not called
        // Without the removal this handler would run again at Complete(6) and call OnComplete a
        // second time.
        result.RemoveCompleted(id);
    });
    result.Complete(5);
    EXPECT_FALSE(completedDuringRun);
    EXPECT_TRUE(inner.empty());
    // The inner handler was added during Complete(5), so it missed the 5 and gets the 6.
    result.Complete(6);
    EXPECT_EQ(inner, (std::vector<int>{6}));
}

TEST(AsyncResult, ErrorCompletesWithItsValue) {
    AsyncResult<int> result;
    int completed = 0;
    result.OnComplete([&](int) { ++completed; });
    std::exception_ptr seen;
    result.OnError([&](std::exception_ptr e) { seen = e; });
    // An error skips the completion handlers that are waiting, yet the result counts as completed
    // and keeps 7 for those who subscribe later.
    result.Error(SomeError(), 7);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(result.IsCompleted());
    int after = 0;
    result.OnComplete([&](int v) { after = v; });
    EXPECT_EQ(after, 7);
    bool errorAtOnce = false;
    result.OnError([&](std::exception_ptr) { errorAtOnce = true; });
    EXPECT_TRUE(errorAtOnce);

    AsyncResult<int> plain;
    plain.Complete(1);
    bool errored = false;
    // On a result that completed normally the error handler stays waiting, and an error raised
    // after that completion still reaches it.
    plain.OnError([&](std::exception_ptr) { errored = true; });
    EXPECT_FALSE(errored);
    plain.Error(SomeError(), 2);
    EXPECT_TRUE(errored);
}

TEST(AsyncResult, CancelDropsEarlierHandlersOnly) {
    AsyncResult<int> result;
    int before = 0, after = 0;
    result.OnComplete([&](int) { ++before; });
    // Cancelling clears the handlers subscribed so far but does not close the result: later ones
    // still get a value, and Cancelled stays true beside IsCompleted.
    result.Cancel();
    result.OnComplete([&](int) { ++after; });
    result.Complete(3);
    EXPECT_TRUE(result.Cancelled());
    EXPECT_TRUE(result.IsCompleted());
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
}

TEST(AsyncResult, TaskFormSucceedsFaultsAndCancels) {
    auto done = AsyncResult<int>::AlreadyCompleted(4);
    engine::Task<int> t = done->Task();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 4);

    AsyncResult<int> failing;
    // The task is taken while the result is still open, so the later error has to travel into it.
    engine::Task<int> faulted = failing.Task();
    failing.Error(SomeError(), 0);
    EXPECT_TRUE(faulted.IsFaulted());

    AsyncResult<int> cancelled;
    engine::Task<int> c = cancelled.Task();
    cancelled.Cancel();
    EXPECT_TRUE(c.IsCanceled());
}

TEST(AsyncStream, CancelKeepsTheCountHandlers) {
    AsyncStream<int> stream;
    int count = 0, results = 0, later = 0;
    stream.AddOnResultsCount([&](int n) { count = n; });
    stream.AddOnResult([&](int) { ++results; });
    // Cancel drops the first result handler, which never sees the 1, but the count handler still
    // gets the 3.
    stream.Cancel();
    stream.AddOnResult([&](int) { ++later; });
    stream.SetResultsCount(3);
    stream.Push(1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(later, 1);
}

class AsyncCallbackQueueTest : public WorldFixture {};

TEST_F(AsyncCallbackQueueTest, FoldsJobsOneFrameApart) {
    AsyncCallbackQueue<int> queue;
    std::vector<std::shared_ptr<AsyncResult<int>>> jobs;
    // A started job leaves its open result in jobs, so the size tells how many have started and
    // the test decides when each one ends.
    auto job = [&] {
        auto r = std::make_shared<AsyncResult<int>>();
        jobs.push_back(r);
        return r;
    };
    queue.Enqueue(job);
    EXPECT_EQ(jobs.size(), 1u);  // the first job starts inside Enqueue
    auto total = queue.OnComplete([](int a, int b) { return a + b; });
    queue.Enqueue(job);
    queue.Enqueue(job);
    jobs[0]->Complete(1);
    EXPECT_EQ(jobs.size(), 1u);
    Step();
    ASSERT_EQ(jobs.size(), 2u);  // the next job starts on the frame after the value arrived
    jobs[1]->Complete(2);
    Step();
    ASSERT_EQ(jobs.size(), 3u);
    jobs[2]->Complete(3);
    // The last value also needs a frame before the total is ready. The fold is 1 + 2 = 3, then 3 +
    // 3 = 6.
    EXPECT_FALSE(total->IsCompleted());
    Step();
    ASSERT_TRUE(total->IsCompleted());
    EXPECT_EQ(total->Result(), 6);
}

TEST_F(AsyncCallbackQueueTest, WithoutEvaluatorKeepsTheLastValue) {
    AsyncCallbackQueue<int> queue;
    // The value is captured by copy, since the later jobs run after the loop variable is gone.
    for (int v : {1, 2, 3}) queue.Enqueue([v] { return AsyncResult<int>::AlreadyCompleted(v); });
    auto last = queue.OnComplete();
    StepFrames(3);
    ASSERT_TRUE(last->IsCompleted());
    EXPECT_EQ(last->Result(), 3);
}

TEST_F(AsyncCallbackQueueTest, IdleQueueCompletesNextFrameWithDefault) {
    AsyncCallbackQueue<int> queue;
    auto result = queue.OnComplete();
    EXPECT_FALSE(result->IsCompleted());
    Step();
    ASSERT_TRUE(result->IsCompleted());
    // With no job to supply a value, the result is the default int, 0.
    EXPECT_EQ(result->Result(), 0);
}

TEST_F(AsyncCallbackQueueTest, JobEndingByErrorDoesNotStallTheQueue) {
    AsyncCallbackQueue<int> queue;
    queue.Enqueue([] {
        auto r = std::make_shared<AsyncResult<int>>();
        // The value given with the error joins the fold like any other: 10 + 5 = 15.
        r->Error(SomeError(), 10);
        return r;
    });
    queue.Enqueue([] { return AsyncResult<int>::AlreadyCompleted(5); });
    auto total = queue.OnComplete([](int a, int b) { return a + b; });
    StepFrames(3);
    ASSERT_TRUE(total->IsCompleted());
    EXPECT_EQ(total->Result(), 15);
}

}  // namespace
