/*
 * Checks how changes in a ReactiveCollection reach observers, per-item effects and mirrored target
 * lists. Each test subscribes or binds first, then edits the source and compares what was
 * recorded; the changes arrive inside the editing call, so no waiting is needed. Items are shared
 * pointers, so the same object can be recognised in the source and in a target. The binding forms
 * differ in where an item lands in the target and in what happens to the target on release, and a
 * maintainer should keep those differences.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/ReactiveCollection.h"
#include "game/core/RxCollectionItemEffectsExtensions.h"
#include "game/core/RxCollectionObserveExtensions.h"
#include "game/core/RxCollectionsOneWayBindingExtensions.h"

namespace {

using engine::rx::Disposable;
using engine::rx::ReactiveCollection;
using Item = std::shared_ptr<std::string>;
using Names = std::vector<std::string>;

Item Make(const std::string& name) { return std::make_shared<std::string>(name); }

// Null gets a name of its own because ObserveIndex emits a null item for a position that has
// become empty.
std::string NameOf(const Item& item) { return item ? *item : "null"; }

template <typename List>
Names NamesOf(const List& list) {
    Names names;
    for (const Item& item : list) names.push_back(NameOf(item));
    return names;
}

TEST(ObserveIndex, FollowsTheObjectAtOnePosition) {
    const Item a = Make("a");
    const Item b = Make("b");
    ReactiveCollection<Item> items(std::vector<Item>{a, b});
    Names seen;
    const Disposable subscription = RxCollectionObserveExtensions::ObserveIndex(items, 1).Subscribe(
        [&](const Item& item) { seen.push_back(NameOf(item)); });
    EXPECT_EQ(seen, (Names{"b"}));
    items.RemoveAt(0);  // position 1 is now past the end
    EXPECT_EQ(seen, (Names{"b", "null"}));
    // After the removal only b is left, at position 0, so c fills position 1 and is emitted.
    items.Add(Make("c"));
    EXPECT_EQ(seen, (Names{"b", "null", "c"}));
    items.SetItem(0, Make("d"));           // another position
    items.SetItem(1, items[1]);            // the same object
    items.Move(0, 1);                      // moves are not followed
    EXPECT_EQ(seen, (Names{"b", "null", "c"}));
    // The move put d at position 1, but the last item emitted is still c. Clearing empties the
    // position and emits null.
    items.Clear();
    EXPECT_EQ(seen, (Names{"b", "null", "c", "null"}));
    subscription.Dispose();
}

TEST(ObserveIndex, EmptyCollectionEmitsNothingAtSubscription) {
    ReactiveCollection<Item> items;
    int emitted = 0;
    // An empty position stays silent at subscription, unlike one that becomes empty later, which
    // emits null.
    const Disposable subscription =
        RxCollectionObserveExtensions::ObserveIndex(items, 0).Subscribe([&](const Item&) { ++emitted; });
    EXPECT_EQ(emitted, 0);
    items.Add(Make("a"));
    EXPECT_EQ(emitted, 1);
    subscription.Dispose();
}

// Per-item effects that record when they run and when they are undone.
struct EffectLog {
    Names Events;
    // The returned function and its undo actions hold a pointer to this log, so the log must
    // outlive them. Each undo action also keeps its own copy of the item pointer, so the name can
    // still be read after the item has left the collection.
    auto Effect() {
        return [this](int index, const Item& item) {
            Events.push_back("run " + NameOf(item) + "@" + std::to_string(index));
            return Disposable::Create([this, item] { Events.push_back("undo " + NameOf(item)); });
        };
    }
};

TEST(SubscribeToItems, UndoesAnEffectWhenItsItemLeaves) {
    const Item a = Make("a");
    const Item b = Make("b");
    ReactiveCollection<Item> items(std::vector<Item>{a, b});
    EffectLog log;
    const Disposable subscription = RxCollectionItemEffectsExtensions::SubscribeToItems(items, log.Effect());
    items.Add(Make("c"));
    // Only the effect of a is undone. The items behind it move down one position without running
    // again, so a recorded index is the position at the time of adding.
    items.Remove(a);
    EXPECT_EQ(log.Events, (Names{"run a@0", "run b@1", "run c@2", "undo a"}));
    items.Clear();
    EXPECT_EQ(log.Events, (Names{"run a@0", "run b@1", "run c@2", "undo a", "undo b", "undo c"}));
    items.Add(Make("d"));
    // The first Dispose undoes d, which with its run brings the six earlier events to eight. The
    // second must add nothing.
    subscription.Dispose();
    subscription.Dispose();
    EXPECT_EQ(log.Events.back(), "undo d");
    EXPECT_EQ(log.Events.size(), 8u);
}

TEST(SubscribeToItems, ItemsComingAndGoingDoNotGrowTheSubscription) {
    ReactiveCollection<Item> items;
    EffectLog log;
    const Disposable subscription = RxCollectionItemEffectsExtensions::SubscribeToItems(items, log.Effect());
    // Each round records one run and one undo, so 100 rounds give 200 events. An undo action has
    // to be dropped once it has run, or the subscription would keep growing.
    for (int i = 0; i < 100; ++i) {
        items.Add(Make("x"));
        items.RemoveAt(0);
    }
    EXPECT_EQ(log.Events.size(), 200u);
    subscription.Dispose();
    EXPECT_EQ(log.Events.size(), 200u);  // nothing left to undo
}

TEST(SubscribeToItems, ActionFormFollowsAddsOnly) {
    ReactiveCollection<Item> items(std::vector<Item>{Make("a")});
    Names seen;
    // A callback that returns nothing leaves nothing to undo, so the removal is not reported. It
    // still runs for the item already present at subscription.
    const Disposable subscription = RxCollectionItemEffectsExtensions::SubscribeToItems(
        items, [&](int index, const Item& item) { seen.push_back(NameOf(item) + "@" + std::to_string(index)); });
    items.Insert(0, Make("b"));
    items.RemoveAt(0);
    EXPECT_EQ(seen, (Names{"a@0", "b@0"}));
    subscription.Dispose();
}

TEST(OneWayBinding, FactoryFormMirrorsAndDisposesTargets) {
    const Item x = Make("x");
    const Item y = Make("y");
    ReactiveCollection<Item> source(std::vector<Item>{x, y});
    std::vector<Item> target{Make("old")};
    Names disposed;
    // Binding empties the target first. Even "old", which the factory did not make, goes through
    // the dispose callback before f(x) and f(y) are added.
    const Disposable binding = RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollection(
        target, source, [](const Item& item) { return Make("f(" + *item + ")"); },
        [&](const Item& item) { disposed.push_back(NameOf(item)); });
    EXPECT_EQ(disposed, (Names{"old"}));
    EXPECT_EQ(NamesOf(target), (Names{"f(x)", "f(y)"}));

    // What is disposed is the product f(y), not the source item y it was made from.
    source.Remove(y);
    EXPECT_EQ(disposed, (Names{"old", "f(y)"}));
    EXPECT_EQ(NamesOf(target), (Names{"f(x)"}));
    source.Insert(0, Make("z"));
    EXPECT_EQ(NamesOf(target), (Names{"f(z)", "f(x)"}));

    // Releasing this form disposes the remaining products in list order and empties the target.
    binding.Dispose();
    EXPECT_EQ(disposed, (Names{"old", "f(y)", "f(z)", "f(x)"}));
    EXPECT_TRUE(target.empty());
    source.Add(Make("w"));
    EXPECT_TRUE(target.empty());
}

TEST(OneWayBinding, FactoryFormDisposesAfterTheTargetLeftTheList) {
    ReactiveCollection<Item> source(std::vector<Item>{Make("a")});
    ReactiveCollection<Item> target;  // a reactive target reports the mirrored changes itself
    // Starts at -1, so a dispose callback that never runs cannot be mistaken for a count of 0.
    int countWhenDisposed = -1;
    const Disposable binding = RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollection(
        target, source, [](const Item& item) { return item; },
        [&](const Item&) { countWhenDisposed = target.Count(); });
    source.RemoveAt(0);
    EXPECT_EQ(countWhenDisposed, 0);
    binding.Dispose();
}

struct Animal {
    // A virtual function makes the type polymorphic, which a checked cast from Animal down to Dog
    // requires.
    virtual ~Animal() = default;
};
struct Dog final : Animal {};
struct Cat final : Animal {};

TEST(OneWayBinding, CastFormConvertsAndFailsForAnotherType) {
    ReactiveCollection<std::shared_ptr<Animal>> source(std::vector<std::shared_ptr<Animal>>{std::make_shared<Dog>()});
    std::vector<std::shared_ptr<Dog>> dogs{std::make_shared<Dog>()};
    const Disposable binding =
        RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollectionWithCast(dogs, source);
    EXPECT_EQ(dogs.size(), 1u);
    // The target holds the source's own object, not a copy, and the Dog that was there before is
    // gone.
    EXPECT_EQ(dogs[0], source[0]);
    // Null converts to any pointer type, so it is mirrored and not treated as a wrong type.
    source.Add(nullptr);
    EXPECT_EQ(dogs.size(), 2u);
    // The failed conversion surfaces from the Add call itself, and the Cat does not enter the
    // target.
    EXPECT_THROW(source.Add(std::make_shared<Cat>()), std::bad_cast);
    source.RemoveAt(0);
    EXPECT_EQ(dogs.size(), 1u);
    binding.Dispose();
    source.Clear();
    EXPECT_EQ(dogs.size(), 1u);  // releasing leaves the target as it is
}

TEST(OneWayBinding, CastFormWithAConversion) {
    ReactiveCollection<Item> source(std::vector<Item>{Make("a")});
    std::vector<std::string> names{"stale"};
    const Disposable binding = RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollectionWithCast(
        names, source, [](const Item& item) { return *item + "!"; });
    // This form keeps source positions, so an insert at the front of the source lands at the front
    // of the target.
    source.Insert(0, Make("b"));
    EXPECT_EQ(names, (Names{"b!", "a!"}));
    source.Clear();
    EXPECT_TRUE(names.empty());
    binding.Dispose();
}

TEST(OneWayBinding, FilterFormAppendsPassingItemsAtTheEnd) {
    const Item keep1 = Make("keep1");
    ReactiveCollection<Item> source(std::vector<Item>{keep1, Make("drop")});
    std::vector<Item> target{Make("stale")};
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    const auto passes = [](const Item& item) { return item->rfind("keep", 0) == 0; };
    const Disposable binding =
        RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollectionWithFilter(target, source, passes);
    EXPECT_EQ(NamesOf(target), (Names{"keep1"}));
    // Filtering makes source and target positions differ, so a passing item goes to the end: keep2
    // is first in the source but lands behind keep1.
    source.Insert(0, Make("keep2"));
    source.Insert(0, Make("drop"));
    EXPECT_EQ(NamesOf(target), (Names{"keep1", "keep2"}));
    // Here keep1 is at index 2 in the source and at index 0 in the target, so a removal cannot
    // reuse the source position.
    source.Remove(keep1);
    EXPECT_EQ(NamesOf(target), (Names{"keep2"}));
    source.Clear();
    EXPECT_TRUE(target.empty());
    binding.Dispose();
}

}  // namespace
