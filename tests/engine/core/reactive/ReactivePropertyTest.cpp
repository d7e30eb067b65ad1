/*
 * Covers values that can be watched: a writable property, a read-only property fed by a stream,
 * and a command that runs only while a boolean stream allows it. By default a property replays its
 * current value to a new subscriber and ignores a set to an equal value, and options switch each
 * of these off. The tests collect what a handler receives and compare the whole sequence, which
 * includes anything delivered inside Subscribe. Whether a property lets go of its source is read
 * from the source's observer state.
 */
#include "engine/core/reactive/ReactiveProperty.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/ReactiveCommand.h"
#include "engine/core/reactive/Subject.h"

namespace engine::rx {
namespace {

TEST(ReactiveProperty, ReplaysTheCurrentValueAndPublishesOnlyChanges) {
    ReactiveProperty<int> coins{5};
    std::vector<int> seen;
    const Disposable subscription = coins.Subscribe([&](int value) { seen.push_back(value); });
    // Equal to the current value, so nothing is sent. The sequence is 5 from the replay, 7 from
    // the change and 7 again from the forced notification.
    coins.SetValue(5);
    coins.SetValue(7);
    coins.SetValueAndForceNotify(7);
    EXPECT_EQ(seen, (std::vector<int>{5, 7, 7}));
    EXPECT_EQ(coins.Value(), 7);
    subscription.Dispose();
    EXPECT_FALSE(coins.HasObservers());
}

TEST(ReactiveProperty, ObserveChangesSkipsTheCurrentValue) {
    ReactiveProperty<int> level{1};
    std::vector<int> seen;
    const Disposable subscription = level.ObserveChanges().Subscribe([&](int value) { seen.push_back(value); });
    level.SetValue(2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    subscription.Dispose();
}

TEST(ReactiveProperty, OptionsTurnOffTheReplayOrTheDistinctness) {
    // An option that is not named keeps its default: this property still drops equal values, and
    // the next one still replays.
    ReactiveProperty<bool> unlocked{false, {.ReplayOnSubscribe = false}};
    ReactiveProperty<int> every{0, {.DistinctUntilChanged = false}};
    std::vector<int> seen;
    const Disposable a = unlocked.Subscribe([&](bool value) { seen.push_back(value ? 1 : 0); });
    // The offset of 10 tells the two properties apart in the shared list. Subscribing here gives
    // 10; setting unlocked to false changes nothing, setting it to true gives 1, and setting every
    // to an equal 0 still gives 10.
    const Disposable b = every.Subscribe([&](int value) { seen.push_back(10 + value); });
    unlocked.SetValue(false);
    unlocked.SetValue(true);
    every.SetValue(0);
    EXPECT_EQ(seen, (std::vector<int>{10, 1, 10}));
    a.Dispose();
    b.Dispose();
}

TEST(ReactiveProperty, ValueSetByAHandlerDuringTheReplayReachesThatSubscriber) {
    ReactiveProperty<int> value{1};
    std::vector<int> seen;
    const Disposable subscription = value.Subscribe([&](int v) {
        seen.push_back(v);
        // Subscribe has not returned yet when this runs. The subscriber must already be able to
        // receive changes during its replay, or the 2 would be lost.
        if (v == 1) value.SetValue(2);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    subscription.Dispose();
}

TEST(ReactiveProperty, LaterHandlersOfAPublishGetItsValueWhenAnEarlierOneSetsAnother) {
    ReactiveProperty<int> value{0};
    std::vector<int> second;
    // Subscribed first and therefore called first. As a result the last value a later handler
    // receives, here 1, need not be the last one that was set.
    const Disposable a = value.ObserveChanges().Subscribe([&](int v) {
        if (v == 1) value.SetValue(2);
    });
    const Disposable b = value.ObserveChanges().Subscribe([&](int v) { second.push_back(v); });
    value.SetValue(1);
    EXPECT_EQ(second, (std::vector<int>{2, 1}));  // the nested publish runs first, then this one goes on with 1
    a.Dispose();
    b.Dispose();
}

TEST(ReactiveProperty, SubscriberWhoseReplayThrowsIsNotKept) {
    ReactiveProperty<int> value{1};
    // The exception leaves Subscribe, so the caller never gets a handle to release. Subscribe has
    // to withdraw the subscriber itself.
    EXPECT_THROW((void)value.Subscribe([](int) { throw std::runtime_error("bad view"); }), std::runtime_error);
    EXPECT_FALSE(value.HasObservers());
}

TEST(ReactiveProperty, MovedPropertyKeepsItsSubscribers) {
    ReactiveProperty<int> original{1};
    std::vector<int> seen;
    const Disposable subscription = original.Subscribe([&](int v) { seen.push_back(v); });
    // The subscription was made through the original object, yet it now receives changes from the
    // new one. The move does not replay, so 1 is seen only once.
    ReactiveProperty<int> moved = std::move(original);
    moved.SetValue(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    subscription.Dispose();
}

TEST(ReadOnlyReactiveProperty, FollowsItsSourceAndLetsGoWhenDestroyed) {
    Subject<int> source;
    std::vector<int> seen;
    Disposable subscription;
    {
        const ReadOnlyReactiveProperty<int> property = ToReadOnlyReactiveProperty(source.AsObservable(), 3);
        subscription = property.Subscribe([&](int v) { seen.push_back(v); });
        // Equal to the initial 3 that was replayed on subscribing, so it is dropped.
        source.OnNext(3);
        source.OnNext(4);
        EXPECT_EQ(property.Value(), 4);
    }
    EXPECT_FALSE(source.HasObservers());
    // The handle outlives the property it came from, and disposing it then must still be valid.
    subscription.Dispose();
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(ReadOnlyReactiveProperty, WithoutAFirstValueReplaysNothingUntilTheSourceEmits) {
    Subject<int> source;
    ReadOnlyReactiveProperty<int> property = ToReadOnlyReactiveProperty(source.AsObservable());
    std::vector<int> seen;
    const Disposable subscription = property.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_FALSE(property.HasValue());
    // The emitted 0 equals a default int, yet it must be published: a first value has nothing to
    // be compared with.
    source.OnNext(0);
    EXPECT_TRUE(property.HasValue());
    EXPECT_EQ(seen, (std::vector<int>{0}));
    subscription.Dispose();
}

TEST(ReadOnlyReactiveProperty, ChangesOnlyPropertyFromAReplayingSource) {
    ReactiveProperty<bool> inner{false};
    // The inner property replays false when this one subscribes to it, but with the replay turned
    // off no subscriber here sees that value. Only the later change to true arrives.
    const ReadOnlyReactiveProperty<bool> unlocked =
        ToReadOnlyReactiveProperty(inner.AsObservable(), false, {.ReplayOnSubscribe = false});
    std::vector<bool> seen;
    const Disposable subscription = unlocked.Subscribe([&](bool v) { seen.push_back(v); });
    inner.SetValue(true);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    subscription.Dispose();
}

TEST(ReadOnlyReactiveProperty, PassesCompletionOnAndReplaysTheLastValueToLateSubscribers) {
    Subject<int> source;
    const ReadOnlyReactiveProperty<int> property = ToReadOnlyReactiveProperty(source.AsObservable(), 0);
    source.OnNext(9);
    source.OnCompleted();
    std::vector<int> seen;
    bool completed = false;
    // The source has already ended. The last value 9 comes first and the completion after it, both
    // before Subscribe returns.
    const Disposable late = property.Subscribe([&](int v) { seen.push_back(v); }, {}, [&] { completed = true; });
    EXPECT_EQ(seen, (std::vector<int>{9}));
    EXPECT_TRUE(completed);
}

TEST(ReadOnlyReactiveProperty, MoveAssignmentLetsGoOfTheOldSource) {
    Subject<int> first;
    Subject<int> second;
    ReadOnlyReactiveProperty<int> property = ToReadOnlyReactiveProperty(first.AsObservable(), 0);
    // The new property subscribes to the second source before it is moved in. The move must carry
    // that feed over to this object, as the later 2 shows, and end the old one.
    property = ToReadOnlyReactiveProperty(second.AsObservable(), 0);
    EXPECT_FALSE(first.HasObservers());
    second.OnNext(2);
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveCommand, ExecutesOnlyWhileItCan) {
    ReactiveProperty<bool> enabled{false};
    ReactiveCommand<int> command(enabled.AsObservable(), true);
    std::vector<int> executed;
    const Disposable subscription = command.Subscribe([&](int v) { executed.push_back(v); });
    // The enabling stream replays false, and that wins over the true passed beside it. The refused
    // call returns false and reaches no subscriber.
    EXPECT_FALSE(command.Execute(1));
    enabled.SetValue(true);
    EXPECT_TRUE(command.Execute(2));
    EXPECT_EQ(executed, (std::vector<int>{2}));
    EXPECT_TRUE(command.CanExecute().Value());

    // With no type argument the command carries a Unit, and with no enabling stream it can run
    // from the start.
    ReactiveCommand<> click;
    int clicks = 0;
    const Disposable clickSubscription = click.Subscribe([&](Unit) { ++clicks; });
    click.Execute();
    EXPECT_EQ(clicks, 1);
    subscription.Dispose();
    clickSubscription.Dispose();
}

}  // namespace
}  // namespace engine::rx
