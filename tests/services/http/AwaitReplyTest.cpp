/*
 * Checks when a routine suspended in AwaitReply goes on, with handles built directly and never
 * sent, so no network takes part. Each test finishes its handle by hand or leaves it open, and
 * steps frames to move the clock.
 */
#include "services/http/AwaitReply.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace services::http {
namespace {

engine::Routine WaitThenCount(std::shared_ptr<HttpRequestHandle> handle, int& resumed, bool& done) {
    co_await AwaitReply(handle);
    done = handle->IsDone();
    ++resumed;
}

std::shared_ptr<HttpRequestHandle> RequestWithTimeout(double seconds) {
    HttpRequest request;
    request.url = "http://127.0.0.1:1/never";
    request.timeoutSeconds = seconds;
    return std::make_shared<HttpRequestHandle>(request);
}

using AwaitReplyTest = testing_support::WorldFixture;

TEST_F(AwaitReplyTest, ResumesOnTheFrameTheReplyIsSeen) {
    auto handle = RequestWithTimeout(10.0);
    int resumed = 0;
    bool done = false;
    Host().StartRoutine(WaitThenCount(handle, resumed, done));
    StepFrames(3);
    EXPECT_EQ(resumed, 0);
    handle->Finish(HttpResponse{});
    Step();
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(done);

    // A request already answered is not waited for: the caller goes on inside its own start.
    Host().StartRoutine(WaitThenCount(handle, resumed, done));
    EXPECT_EQ(resumed, 2);
}

TEST_F(AwaitReplyTest, GivesUpAfterTheRequestsOwnTimeOutAndTheGrace) {
    auto handle = RequestWithTimeout(1.0);  // 1 s + 5 s grace = 6 s = 300 frames of 0.02 s
    int resumed = 0;
    // Starts true, so the false expected below can only come from the routine reading an
    // unfinished handle.
    bool done = true;
    Host().StartRoutine(WaitThenCount(handle, resumed, done));
    // 299 frames make 5.98 s, just short of the limit; two more make 6.02 s, one frame past it,
    // which leaves room for float rounding.
    StepFrames(299);
    EXPECT_EQ(resumed, 0);
    StepFrames(2);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace services::http
