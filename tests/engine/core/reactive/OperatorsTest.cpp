/*
 * Pushes values through a Subject, or through a source that emits inside Subscribe, and compares
 * what comes out of each operator with a literal list. Recorder turns values, errors and
 * completion into one ordered list of text, so a test checks content, order and ending together.
 * Asking the subject whether it still has observers shows whether an operator let go of its
 * source, which the recorded output alone cannot tell.
 */
#include "engine/core/reactive/Observable.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/Subject.h"

namespace engine::rx {
namespace {

// Records what a subscription received, as text, so one assertion shows order and ends.
template <typename T>
struct Recorder {
    std::vector<std::string> Events;
    Disposable Subscription;

    explicit Recorder(const Observable<T>& source) {
        // The handlers hold this, so a recorder has to stay where it was built. A synchronous
        // source calls them before Subscribe returns, while Subscription is still empty.
        Subscription = source.Subscribe([this](const T& value) { Events.push_back(std::to_string(value)); },
                                        [this](std::exception_ptr) { Events.push_back("error"); },
                                        [this] { Events.push_back("completed"); });
    }
    // Ends the subscription while Events still exists; the subject is declared earlier in the
    // tests and lives longer than the recorder.
    ~Recorder() { Subscription.Dispose(); }
};

using Events = std::vector<std::string>;

TEST(Operators, FiltersAndMappings) {
    Subject<int> subject;
    Recorder<int> where(subject.AsObservable().Where([](int v) { return v % 2 == 0; }));
    Recorder<int> select(subject.AsObservable().Select([](int v) { return v * 10; }));
    Recorder<int> distinct(subject.AsObservable().DistinctUntilChanged());
    Recorder<int> skip(subject.AsObservable().Skip(2));
    // This handler writes into the list of the Where recorder to show the interleaving of two
    // subscriptions. Where subscribed first, so a 2 gives "2" and then "do", while 1 and 3 are
    // filtered out and leave only "do".
    Recorder<int> doOnNext(subject.AsObservable().DoOnNext([&](int) { where.Events.push_back("do"); }));
    for (int v : {1, 2, 2, 3}) subject.OnNext(v);
    EXPECT_EQ(where.Events, (Events{"do", "2", "do", "2", "do", "do"}));
    EXPECT_EQ(select.Events, (Events{"10", "20", "20", "30"}));
    EXPECT_EQ(distinct.Events, (Events{"1", "2", "3"}));
    EXPECT_EQ(skip.Events, (Events{"2", "3"}));
}

TEST(Operators, TakeAndFirstCompleteAndLetGoOfTheSource) {
    Subject<int> subject;
    Recorder<int> take(subject.AsObservable().Take(2));
    Recorder<int> first(subject.AsObservable().First());
    // Take(0) has nothing to wait for, so it completes without passing a value on.
    Recorder<int> none(subject.AsObservable().Take(0));
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(take.Events, (Events{"1", "2", "completed"}));
    EXPECT_EQ(first.Events, (Events{"1", "completed"}));
    EXPECT_EQ(none.Events, (Events{"completed"}));
    // The subject itself never completed. It has no observers because each operator released it on
    // reaching its own limit.
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Operators, FirstOfAnEmptyStreamFails) {
    // First promises a value, so a source that ends without one is an error and not a plain
    // completion.
    Recorder<int> first(Observable<int>::Empty().First());
    EXPECT_EQ(first.Events, (Events{"error"}));
}

TEST(Operators, StartWithAndPairwise) {
    Subject<int> subject;
    std::vector<std::string> pairs;
    // StartWith gives the first published value a partner. The stream is 0, 1, 5, which makes the
    // pairs 0>1 and 1>5; without the 0, publishing 1 would yield no pair.
    const Disposable subscription = subject.AsObservable().StartWith(0).Pairwise().Subscribe([&](const Pair<int>& p) {
        pairs.push_back(std::to_string(p.Previous) + ">" + std::to_string(p.Current));
    });
    subject.OnNext(1);
    subject.OnNext(5);
    EXPECT_EQ(pairs, (Events{"0>1", "1>5"}));
    subscription.Dispose();
}

TEST(Operators, MergeCompletesWhenAllSourcesHaveCompleted) {
    Subject<int> a;
    Subject<int> b;
    Recorder<int> merged(a.AsObservable().Merge(b.AsObservable()));
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    // One source has ended but the merged stream stays open, so this 3 still gets through.
    // Completion follows only when b ends too.
    b.OnNext(3);
    b.OnCompleted();
    EXPECT_EQ(merged.Events, (Events{"1", "2", "3", "completed"}));
}

TEST(Operators, MergeFailsWithTheFirstFailureAndReleasesTheOthers) {
    Subject<int> a;
    Subject<int> b;
    Recorder<int> merged(a.AsObservable().Merge(b.AsObservable()));
    a.OnError(std::make_exception_ptr(std::runtime_error("a")));
    EXPECT_EQ(merged.Events, (Events{"error"}));
    // Nothing ended b itself, so only the failed merge can have released it.
    EXPECT_FALSE(b.HasObservers());
}

TEST(Operators, CombineLatestPublishesOnceBothHaveAValue) {
    Subject<int> a;
    Subject<int> b;
    Recorder<int> combined(a.AsObservable().CombineLatest(b.AsObservable(), [](int x, int y) { return x * 10 + y; }));
    // The first 1 is held back because b has no value yet. Then b=2 gives 12, a=3 gives 32 and b=4
    // gives 34. After a completes its last value 3 stays in use, so b=5 gives 35, and completion
    // waits for b.
    a.OnNext(1);
    b.OnNext(2);
    a.OnNext(3);
    b.OnNext(4);
    a.OnCompleted();
    b.OnNext(5);
    b.OnCompleted();
    EXPECT_EQ(combined.Events, (Events{"12", "32", "34", "35", "completed"}));
}

TEST(Operators, CombineLatestCompletesWhenASourceEndsWithoutAValue) {
    Subject<int> a;
    Subject<int> b;
    Recorder<int> combined(a.AsObservable().CombineLatest(b.AsObservable(), [](int x, int y) { return x + y; }));
    a.OnNext(1);
    // With b ended and no value from it, no pair can ever form. The result therefore completes at
    // once and releases a, although a is still open.
    b.OnCompleted();
    EXPECT_EQ(combined.Events, (Events{"completed"}));
    EXPECT_FALSE(a.HasObservers());
}

TEST(Operators, FinallyRunsOnceForEachWayASubscriptionEnds) {
    struct Case {
        std::string name;
        int end;  // 0 release, 1 completion, 2 failure
    };
    for (const Case& c : {Case{"release", 0}, Case{"completion", 1}, Case{"failure", 2}}) {
        SCOPED_TRACE(c.name);
        Subject<int> subject;
        int finallyRuns = 0;
        std::vector<std::string> order;
        const Disposable subscription = subject.AsObservable()
                                            .Finally([&] {
                                                ++finallyRuns;
                                                order.push_back("finally");
                                            })
                                            .Subscribe([](int) {}, [&](std::exception_ptr) { order.push_back("end"); },
                                                       [&] { order.push_back("end"); });
        if (c.end == 0) subscription.Dispose();
        if (c.end == 1) subject.OnCompleted();
        if (c.end == 2) subject.OnError(std::make_exception_ptr(std::runtime_error("x")));
        // A second end after whichever one came first: the count below must stay at 1, also when
        // the first end was already a Dispose.
        subscription.Dispose();
        EXPECT_EQ(finallyRuns, 1);
        // A release calls neither end handler, so its order holds just "finally". Completion and
        // failure give "end" and then "finally", which shows that the action runs after the
        // subscriber has been told.
        EXPECT_EQ(order.back(), "finally");
        EXPECT_FALSE(subject.HasObservers());
    }
}

TEST(Operators, AreColdAndReleaseTheirInnerSubscriptions) {
    Subject<int> subject;
    const Observable<int> chain =
        subject.AsObservable().Where([](int) { return true; }).Select([](int v) { return v; });
    // Building the chain subscribes to nothing. Each recorder below then gets its own
    // subscription, so both receive the 7 and both have to be released before the subject is free.
    EXPECT_FALSE(subject.HasObservers());
    Recorder<int> first(chain);
    Recorder<int> second(chain);
    subject.OnNext(7);
    first.Subscription.Dispose();
    second.Subscription.Dispose();
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_EQ(first.Events, (Events{"7"}));
    EXPECT_EQ(second.Events, (Events{"7"}));
}

TEST(Operators, ReleasingAnotherSubscriptionOfAChainDuringAPublishIsSafe) {
    Subject<int> subject;
    const Observable<int> chain = subject.AsObservable().Select([](int v) { return v + 1; }).DistinctUntilChanged();
    std::vector<int> seen;
    Disposable second;
    // The handle is still empty here and is filled on the next line; the capture by reference
    // makes the handler see the later value. On the publish of 1 this handler runs first and cuts
    // off the other before its turn, so seen stays empty.
    const Disposable first = chain.Subscribe([&](int) { second.Dispose(); });
    second = chain.Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
    EXPECT_TRUE(seen.empty());
    first.Dispose();
}

TEST(Operators, SynchronousSourceCompletesInsideSubscribe) {
    // Everything happens within Subscribe: 3 from StartWith, then 4 and the completion from
    // Return. Take(5) sees only two values, so the ending comes from the source and not from the
    // limit.
    Recorder<int> recorder(Observable<int>::Return(4).StartWith(3).Take(5));
    EXPECT_EQ(recorder.Events, (Events{"3", "4", "completed"}));
}

}  // namespace
}  // namespace engine::rx
