/*
 * Checks stream helpers that filter, map, merge completion and tie the lifetime of a resource or
 * an inner subscription to the latest value. Subjects act as hand-driven sources: a test
 * subscribes, pushes values, and then looks at what was recorded. Delivery happens inside OnNext,
 * so results can be checked on the following line. HasObservers is the leak check, since a source
 * must be let go once the result has ended or been disposed.
 */
#include "game/core/RxObservableExtensions.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/Subject.h"

namespace {

using engine::rx::Disposable;
using engine::rx::Observable;
using engine::rx::Subject;
using engine::rx::Unit;
namespace ext = RxObservableExtensions;

TEST(RxObservableExtensions, BoolAndNullFilters) {
    Subject<bool> flags;
    std::vector<bool> trues;
    std::vector<bool> falses;
    const Disposable t = ext::WhereTrue(flags.AsObservable()).Subscribe([&](bool v) { trues.push_back(v); });
    const Disposable f = ext::WhereFalse(flags.AsObservable()).Subscribe([&](bool v) { falses.push_back(v); });
    for (bool v : {true, false, true}) flags.OnNext(v);
    EXPECT_EQ(trues.size(), 2u);
    EXPECT_EQ(falses.size(), 1u);

    Subject<engine::Handle<engine::Object>> objects;
    int notNull = 0;
    int null = 0;
    const Disposable n = ext::WhereNotNull(objects.AsObservable()).Subscribe([&](const auto&) { ++notNull; });
    const Disposable m = ext::WhereNull(objects.AsObservable()).Subscribe([&](const auto&) { ++null; });
    auto live = std::make_unique<engine::Object>("live");
    auto gone = std::make_unique<engine::Object>("gone");
    // The handle has to be taken while the object is alive, so that it later refers to something
    // destroyed and is not merely empty.
    const engine::Handle<engine::Object> goneHandle(gone.get());
    gone.reset();
    objects.OnNext(engine::Handle<engine::Object>(live.get()));
    objects.OnNext(goneHandle);
    objects.OnNext({});
    // Of the three handles only the live one passes as not null. The destroyed one and the empty
    // one both count as null.
    EXPECT_EQ(notNull, 1);
    EXPECT_EQ(null, 2);
    for (const Disposable& d : {t, f, n, m}) d.Dispose();
}

TEST(RxObservableExtensions, SelectValueAndAsObservableOfAValue) {
    engine::rx::ReactiveCollection<std::string> items;
    std::vector<std::string> seen;
    // The add and remove events carry more than the item; SelectValue passes on just the value, so
    // both can feed the same kind of handler.
    const Disposable added =
        ext::SelectValue(items.ObserveAdd()).Subscribe([&](const std::string& v) { seen.push_back("+" + v); });
    const Disposable removed =
        ext::SelectValue(items.ObserveRemove()).Subscribe([&](const std::string& v) { seen.push_back("-" + v); });
    items.Add("a");
    items.RemoveAt(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"+a", "-a"}));

    Subject<int> source;
    std::vector<std::string> mapped;
    bool completed = false;
    // The source's values are replaced by the constant, but its completion must still come
    // through. The empty braces fill the error handler's place so that the completion handler can
    // follow.
    const Disposable constant = ext::AsObservable(source.AsObservable(), std::string("tick"))
                                    .Subscribe([&](const std::string& v) { mapped.push_back(v); }, {},
                                               [&] { completed = true; });
    source.OnNext(1);
    source.OnNext(2);
    source.OnCompleted();
    EXPECT_EQ(mapped, (std::vector<std::string>{"tick", "tick"}));
    EXPECT_TRUE(completed);
    for (const Disposable& d : {added, removed, constant}) d.Dispose();
}

TEST(RxObservableExtensions, AnyCompletedEndsWithTheFirstSourceAndReleasesAllOfThem) {
    Subject<int> a;
    Subject<int> b;
    Subject<int> c;
    const Observable<Unit> any = ext::ToAnyCompletedObservable(
        std::vector<Observable<int>>{a.AsObservable(), b.AsObservable(), c.AsObservable()});
    EXPECT_TRUE(a.HasObservers());  // subscribed at the call, not at the subscription

    int values = 0;
    int completions = 0;
    const Disposable subscription = any.Subscribe([&](Unit) { ++values; }, {}, [&] { ++completions; });
    // Values from the sources are swallowed; only an ending counts. When b completes, a and c are
    // released although neither has finished.
    a.OnNext(1);
    b.OnCompleted();
    EXPECT_EQ(values, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(c.HasObservers());

    // The ending is remembered, so a late subscriber is completed at once and the count goes from
    // 1 to 2.
    const Disposable late = any.Subscribe([](Unit) {}, {}, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    subscription.Dispose();
}

TEST(RxObservableExtensions, AnyCompletedPassesAFailureOn) {
    Subject<int> a;
    Subject<int> b;
    const Observable<Unit> any =
        ext::ToAnyCompletedObservable(std::vector<Observable<int>>{a.AsObservable(), b.AsObservable()});
    bool failed = false;
    const Disposable subscription = any.Subscribe([](Unit) {}, [&](std::exception_ptr) { failed = true; });
    // A failure in one source also ends the result, as an error and not as a completion, and the
    // other source is released.
    b.OnError(std::make_exception_ptr(std::runtime_error("download failed")));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(a.HasObservers());
    subscription.Dispose();
}

TEST(RxObservableExtensions, SubscribeWithFactoryKeepsOneProductForTheLatestNonNullValue) {
    Subject<std::shared_ptr<std::string>> source;
    std::vector<std::string> log;
    const Disposable subscription = ext::SubscribeWithFactory(
        source.AsObservable(),
        [&](const std::shared_ptr<std::string>& v) {
            // The pointer can be dereferenced without a check because a null value disposes the
            // previous product and never reaches this function.
            log.push_back("produce " + *v);
            return "product of " + *v;
        },
        [&](const std::string& product) { log.push_back("dispose " + product); });
    source.OnNext(std::make_shared<std::string>("a"));
    source.OnNext(nullptr);
    source.OnNext(std::make_shared<std::string>("b"));
    // Disposing releases the product of b exactly once. A value sent afterwards produces nothing,
    // so "c" does not appear in the log.
    subscription.Dispose();
    subscription.Dispose();
    source.OnNext(std::make_shared<std::string>("c"));
    EXPECT_EQ(log,
              (std::vector<std::string>{"produce a", "dispose product of a", "produce b", "dispose product of b"}));
    EXPECT_FALSE(source.HasObservers());
}

TEST(RxObservableExtensions, ChainedSubscribeWithACompositeKeepsEveryInnerSubscription) {
    Subject<int> outer;
    Subject<int> inner;
    std::vector<std::string> seen;
    const Disposable subscription =
        ext::ChainedSubscribe(outer.AsObservable(), [&](int o, engine::rx::CompositeDisposable& disposables) {
            // The composite is not emptied between outer values, so the subscriptions made for 1
            // and 2 both react to the 9. The outer value is captured by copy because the parameter
            // is gone by the time the inner source emits.
            disposables.Add(inner.Subscribe(
                [&seen, o](int i) { seen.push_back(std::to_string(o) + ":" + std::to_string(i)); }));
        });
    outer.OnNext(1);
    outer.OnNext(2);
    inner.OnNext(9);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:9", "2:9"}));
    // The composite belongs to the returned subscription, so one Dispose releases both inner
    // subscriptions along with the outer one.
    subscription.Dispose();
    EXPECT_FALSE(outer.HasObservers());
    EXPECT_FALSE(inner.HasObservers());
}

TEST(RxObservableExtensions, ChainedSubscribeWithAFunctionReleasesThePreviousInnerSubscription) {
    Subject<int> outer;
    Subject<int> inner;
    std::vector<std::string> seen;
    const Disposable subscription = ext::ChainedSubscribe(outer.AsObservable(), [&](int o) {
        // Returning the subscription hands it to ChainedSubscribe, which releases it when the next
        // outer value replaces it.
        return inner.Subscribe([&seen, o](int i) { seen.push_back(std::to_string(o) + ":" + std::to_string(i)); });
    });
    outer.OnNext(1);
    outer.OnNext(2);
    inner.OnNext(9);
    // Only the latest value's inner subscription is alive; a plain slot would have left "1:9" here too.
    EXPECT_EQ(seen, (std::vector<std::string>{"2:9"}));
    // This must also release the inner subscription for 2, which no later outer value has
    // replaced.
    subscription.Dispose();
    EXPECT_FALSE(outer.HasObservers());
    EXPECT_FALSE(inner.HasObservers());
}

}  // namespace
