/*
 * Checks which events a collection of strings publishes for each kind of change, what they carry
 * and in which order. CollectionLog subscribes to the separate event streams and writes them all
 * into one list, so a test can state the full sequence across streams. The count noted with an
 * event is read from the collection at that moment, which proves that the change was applied
 * before the event went out.
 */
#include "engine/core/reactive/ReactiveCollection.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/CompositeDisposable.h"

namespace engine::rx {
namespace {

// Records every event of a collection as text, with the collection's count when the event arrived.
struct CollectionLog {
    std::vector<std::string> Events;
    CompositeDisposable Subscriptions;

    explicit CollectionLog(const ReactiveCollection<std::string>& c) {
        // The handlers take copies of this lambda because the local one ends with the constructor.
        // The collection is held by reference and must outlive the log.
        auto count = [&c] { return " #" + std::to_string(c.Count()); };
        Subscriptions.Add(c.ObserveAdd().Subscribe([this, count](const CollectionAddEvent<std::string>& e) {
            Events.push_back("add " + std::to_string(e.Index) + " " + e.Value + count());
        }));
        Subscriptions.Add(c.ObserveRemove().Subscribe([this, count](const CollectionRemoveEvent<std::string>& e) {
            Events.push_back("remove " + std::to_string(e.Index) + " " + e.Value + count());
        }));
        Subscriptions.Add(c.ObserveReplace().Subscribe([this](const CollectionReplaceEvent<std::string>& e) {
            Events.push_back("replace " + std::to_string(e.Index) + " " + e.OldValue + ">" + e.NewValue);
        }));
        Subscriptions.Add(c.ObserveMove().Subscribe([this](const CollectionMoveEvent<std::string>& e) {
            Events.push_back("move " + std::to_string(e.OldIndex) + ">" + std::to_string(e.NewIndex) + " " + e.Value);
        }));
        Subscriptions.Add(c.ObserveReset().Subscribe([this, count](Unit) { Events.push_back("reset" + count()); }));
        // Subscribing does not send the current count; the list starts empty and the first count
        // entry follows the first change.
        Subscriptions.Add(
            c.ObserveCountChanged().Subscribe([this](int n) { Events.push_back("count " + std::to_string(n)); }));
    }
    ~CollectionLog() { Subscriptions.Dispose(); }
};

using Events = std::vector<std::string>;

TEST(ReactiveCollection, EventsCarryIndexesAndComeAfterTheChange) {
    ReactiveCollection<std::string> items;
    CollectionLog log(items);
    items.Add("a");
    // The contents go from [a] to [b, a], to [b, c] by the replacement, to [c, b] by the move, to
    // [c] and to []. That is why "b" is removed at index 1. Replace and move keep the size, so no
    // count entry follows them, and the failed Remove of "zzz" leaves no entry at all.
    items.Insert(0, "b");
    items.SetItem(1, "c");
    items.Move(0, 1);
    EXPECT_TRUE(items.Remove("b"));
    EXPECT_FALSE(items.Remove("zzz"));
    items.RemoveAt(0);
    EXPECT_EQ(log.Events, (Events{"add 0 a #1", "count 1", "add 0 b #2", "count 2", "replace 1 a>c", "move 0>1 b",
                                  "remove 1 b #1", "count 1", "remove 0 c #0", "count 0"}));
}

TEST(ReactiveCollection, ClearReportsTheResetAfterEmptying) {
    ReactiveCollection<std::string> items(std::vector<std::string>{"a", "b"});
    CollectionLog log(items);
    items.Clear();
    // Clearing an empty collection still reports a reset, but the count stays 0 and so is not
    // reported a second time.
    items.Clear();
    EXPECT_EQ(log.Events, (Events{"reset #0", "count 0", "reset #0"}));
}

TEST(ReactiveCollection, IndexesOutOfRangeThrow) {
    ReactiveCollection<std::string> items(std::vector<std::string>{"a"});
    EXPECT_THROW(items.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(items.Insert(2, "x"), std::out_of_range);
    EXPECT_THROW(items.SetItem(-1, "x"), std::out_of_range);
    EXPECT_THROW((void)items[1], std::out_of_range);
    // With one item, 1 is out of range for access and removal but valid for insertion, where it
    // means the end. Inserting at 2 would leave a gap and throws.
    items.Insert(1, "end");
    // The calls that threw left the contents as they were.
    EXPECT_EQ(items.Items(), (std::vector<std::string>{"a", "end"}));
}

TEST(ReactiveCollection, HandlerMayChangeTheCollectionItObserves) {
    ReactiveCollection<std::string> items;
    const Disposable subscription = items.ObserveAdd().Subscribe([&](const CollectionAddEvent<std::string>& e) {
        // The inner Add publishes to this same handler while the outer event is still being
        // delivered. The nested event carries "child", which fails the test for "spawn", so the
        // recursion stops after one level.
        if (e.Value == "spawn") items.Add("child");
    });
    items.Add("spawn");
    std::vector<std::string> seen(items.begin(), items.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"spawn", "child"}));
    subscription.Dispose();
}

}  // namespace
}  // namespace engine::rx
