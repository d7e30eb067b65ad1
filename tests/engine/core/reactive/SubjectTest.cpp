/*
 * Pins down what a subject does when handlers interfere with a publish that is still running: they
 * subscribe, release themselves or others, throw, complete the subject or destroy it. The handlers
 * record their calls, so the expected lists show who was reached and in which order. Other tests
 * cover the time after the end, when values are ignored and a new subscriber is told of the
 * completion or failure at once.
 */
#include "engine/core/reactive/Subject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/CompositeDisposable.h"

namespace engine::rx {
namespace {

TEST(Subject, HandlerAddedDuringAPublishDoesNotGetThatValue) {
    Subject<int> subject;
    std::vector<std::string> calls;
    CompositeDisposable subscriptions;
    subscriptions.Add(subject.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        if (value == 1) {
            // Added only for the value 1, so there is one late handler. The publish of 1 covers
            // just the handlers present when it began, and the late one starts with 2, after the
            // first.
            subscriptions.Add(subject.Subscribe([&](int late) { calls.push_back("late " + std::to_string(late)); }));
        }
    }));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    subscriptions.Dispose();
}

TEST(Subject, HandlerReleasedDuringAPublishBeforeItsTurnDoesNotRun) {
    Subject<int> subject;
    std::vector<std::string> calls;
    Disposable second;
    // The second handle is empty at this point and filled below, so it is captured by reference.
    // Releasing it again during the publish of 2 has no effect.
    const Disposable first = subject.Subscribe([&](int) {
        calls.push_back("first");
        second.Dispose();
    });
    second = subject.Subscribe([&](int) { calls.push_back("second"); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
    first.Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, HandlerMayReleaseItsOwnSubscriptionAndWhatItCaptures) {
    Subject<int> subject;
    // The handler owns a shared object through its capture; releasing itself must not destroy the capture
    // while the handler still runs.
    auto subscription = std::make_shared<Disposable>();
    std::vector<int> seen;
    auto owned = std::make_shared<std::vector<int>>();
    *subscription = subject.Subscribe([subscription, owned, &seen](int value) {
        // The subject drops this handler here, so the 2 published later is not seen, while the
        // current call still finishes with 1.
        subscription->Dispose();
        owned->push_back(value);  // still alive here
        seen.push_back(value);
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, ExceptionFromAHandlerReachesThePublisher) {
    Subject<int> subject;
    int laterCalls = 0;
    const Disposable throwing = subject.Subscribe([](int) { throw std::runtime_error("handler failed"); });
    const Disposable later = subject.Subscribe([&](int) { ++laterCalls; });
    // The exception leaves OnNext and ends the publish, so handlers further along miss this value.
    // The subject stays usable: once the throwing handler is released, 2 reaches the later one.
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    EXPECT_EQ(laterCalls, 0);
    throwing.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(laterCalls, 1);
    later.Dispose();
}

TEST(Subject, CompletionEndsSubscribersAndReachesLateOnesAtOnce) {
    Subject<int> subject;
    int completed = 0;
    std::vector<int> seen;
    const Disposable early = subject.Subscribe([&](int value) { seen.push_back(value); }, {}, [&] { ++completed; });
    subject.OnCompleted();
    // Ignored, since a completed subject delivers no more values.
    subject.OnNext(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(subject.HasObservers());

    // Subscribing after the end calls the completion handler before Subscribe returns, which takes
    // the count from 1 to 2.
    const Disposable late = subject.Subscribe([&](int value) { seen.push_back(value); }, {}, [&] { ++completed; });
    EXPECT_EQ(completed, 2);
    early.Dispose();
    late.Dispose();
}

TEST(Subject, FailureGoesToTheHandlerOrIsRethrownWithoutOne) {
    Subject<int> subject;
    std::string message;
    const Disposable handled = subject.Subscribe([](int) {}, [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = e.what();
        }
    });
    subject.OnError(std::make_exception_ptr(std::runtime_error("lost connection")));
    EXPECT_EQ(message, "lost connection");
    // The subject remembers its failure. A subscriber that arrives now without an error handler
    // has nowhere to receive it, so Subscribe throws the stored exception.
    EXPECT_THROW((void)subject.Subscribe([](int) {}), std::runtime_error);
    handled.Dispose();
}

TEST(Subject, CompletionDuringAPublishStopsTheRestOfThatPublish) {
    Subject<int> subject;
    std::vector<std::string> calls;
    const Disposable first = subject.Subscribe([&](int) {
        calls.push_back("first");
        // Ends the subject before the second handler's turn. That handler gets the completion in
        // place of the value 1.
        subject.OnCompleted();
    });
    const Disposable second = subject.Subscribe([&](int) { calls.push_back("second"); }, {},
                                                [&] { calls.push_back("second completed"); });
    subject.OnNext(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second completed"}));
    first.Dispose();
    second.Dispose();
}

TEST(Subject, SubscriptionOutlivingItsSubjectReleasesSafely) {
    Disposable subscription;
    {
        Subject<int> subject;
        // The subject is gone at the end of this block while the handle lives on, so Dispose may
        // not rely on the subject still existing.
        subscription = subject.Subscribe([](int) {});
    }
    subscription.Dispose();
}

TEST(Subject, HandlerMayDestroyTheSubjectThatCallsIt) {
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    const Disposable first = subject->Subscribe([&](int) {
        ++calls;
        // Destroys the object whose OnNext is on the stack. The publish therefore has to run on
        // state it keeps alive itself, not on members of the subject.
        subject.reset();
    });
    const Disposable second = subject->Subscribe([&](int) { ++calls; });
    subject->OnNext(1);  // the publish in progress still reaches the second handler
    EXPECT_EQ(calls, 2);
    first.Dispose();
    second.Dispose();
}

}  // namespace
}  // namespace engine::rx
