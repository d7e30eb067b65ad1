/*
 * Tests a pool that keeps its items in one list, with those in use at the front and the free ones
 * behind them. Taking an item reuses a free entry or calls the creator, and returning one swaps it
 * behind the items in use. The fixture records each event as text, so the tests can check the
 * order of calls as well as the counts. The last tests use weak handles, whose objects can vanish
 * while the pool still lists them.
 */
#include "game/core/ObjectPool.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace {

struct PoolItem {
    std::string name;
};
using Item = std::shared_ptr<PoolItem>;
using Pool = TarnWick::ObjectPool<Item>;
using Lines = std::vector<std::string>;

// A pool whose creator names items i1, i2, ... and whose events are written to `events` in order.
class ObjectPoolTest : public testing::Test {
protected:
    // The default of -1 means no limit.
    std::unique_ptr<Pool> MakePool(int limit = -1) {
        auto pool = std::make_unique<Pool>(
            [this] { return std::make_shared<PoolItem>(PoolItem{"i" + std::to_string(++_made)}); },
            Record("enabled"), Record("disabled"), Record("destroyed"), limit);
        // Creation has no constructor argument here, so its handler is added afterwards, before
        // any item is taken.
        pool->OnCreated.Add(Record("created"));
        return pool;
    }

    static std::vector<std::string> Names(const std::vector<Item>& items) {
        std::vector<std::string> names;
        for (const Item& item : items) names.push_back(item->name);
        return names;
    }

    Item Take(Pool& pool) {
        Item item;
        EXPECT_TRUE(pool.GetNextItem(item));
        return item;
    }

    Lines events;

private:
    // The handler keeps its own copy of the word but only a pointer to the fixture, so a pool must
    // not be used after the fixture is gone.
    Pool::Handler Record(std::string what) {
        return [this, what](const Item& item) { events.push_back(what + " " + item->name); };
    }
    int _made = 0;
};

TEST_F(ObjectPoolTest, FirstItemIsCreatedThenEnabledAndReusedAfterReturn) {
    auto pool = MakePool();
    const Item first = Take(*pool);
    EXPECT_EQ(events, (Lines{"created i1", "enabled i1"}));
    EXPECT_EQ(pool->AliveObjects(), 1);

    events.clear();
    EXPECT_TRUE(pool->ReturnItem(first));
    EXPECT_EQ(events, (Lines{"disabled i1"}));
    EXPECT_EQ(pool->AliveObjects(), 0);

    events.clear();
    // Compares pointers: the very same item comes back, and no "created" event is recorded for it.
    EXPECT_EQ(Take(*pool), first);
    EXPECT_EQ(events, (Lines{"enabled i1"}));
}

TEST_F(ObjectPoolTest, ReturnSwapsWithTheLastAliveItem) {
    auto pool = MakePool();
    const Item a = Take(*pool);
    Take(*pool);
    Take(*pool);
    // With i1, i2 and i3 in use, returning i1 swaps it with i3, the last one in use. The list
    // becomes i3, i2, i1 and the count drops to 2, so the remaining items may change their index.
    EXPECT_TRUE(pool->ReturnItem(a));
    EXPECT_EQ(Names(pool->ItemPool()), (Lines{"i3", "i2", "i1"}));
    EXPECT_EQ(pool->AliveObjects(), 2);
    EXPECT_EQ(pool->operator[](1)->name, "i2");
    // The index is checked against the items in use, not the list: entry 2 exists and holds i1,
    // but it is free.
    EXPECT_THROW((void)pool->operator[](2), std::out_of_range);
    EXPECT_THROW((void)pool->operator[](-1), std::out_of_range);

    events.clear();
    EXPECT_FALSE(pool->ReturnItem(a));  // already free
    EXPECT_FALSE(pool->ReturnItem(std::make_shared<PoolItem>(PoolItem{"foreign"})));
    // Like the free and the foreign item above, null is refused without an event or a change of
    // the count.
    EXPECT_FALSE(pool->ReturnItem(nullptr));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pool->AliveObjects(), 2);
}

TEST_F(ObjectPoolTest, LimitStopsCreationWithAnErrorLine) {
    engine::ScopedLogCapture capture;
    auto pool = MakePool(2);
    Take(*pool);
    Take(*pool);
    events.clear();

    // Filled beforehand so that the null below shows that a failed call clears the caller's
    // variable.
    Item third = std::make_shared<PoolItem>();
    EXPECT_FALSE(pool->GetNextItem(third));
    EXPECT_EQ(third, nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pool->AliveObjects(), 2);
    EXPECT_EQ(pool->ItemPool().size(), 2u);
    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error),
              Lines{"Unable to create a new pool entry for use. The pool has reached the maximum size of 2"});

    // A returned item is handed out again under the limit, without a new one being made.
    ASSERT_TRUE(pool->ReturnItem(pool->operator[](0)));
    EXPECT_TRUE(pool->GetNextItem(third));
    EXPECT_EQ(pool->ItemPool().size(), 2u);
}

TEST_F(ObjectPoolTest, ResetPoolFreesOrDestroysEveryItem) {
    auto pool = MakePool();
    Take(*pool);
    Take(*pool);
    ASSERT_TRUE(pool->ReturnItem(Take(*pool)));  // two alive, one free
    events.clear();

    pool->ResetPool();
    // Going down, each item is already the last one in use, so freeing it moves nothing and the
    // list stays i1, i2, i3.
    EXPECT_EQ(events, (Lines{"disabled i2", "disabled i1"}));  // walked from the last entry down
    EXPECT_EQ(pool->AliveObjects(), 0);
    EXPECT_EQ(pool->ItemPool().size(), 3u);

    Take(*pool);
    Take(*pool);
    events.clear();
    pool->ResetPool(true);
    // Destroying goes from the front instead. Items in use are disabled first, while i3 is free,
    // was disabled when it was returned, and is only destroyed.
    EXPECT_EQ(events,
              (Lines{"disabled i1", "destroyed i1", "disabled i2", "destroyed i2", "destroyed i3"}));
    EXPECT_TRUE(pool->ItemPool().empty());
    EXPECT_EQ(pool->AliveObjects(), 0);
}

TEST_F(ObjectPoolTest, FindLooksAtAliveItemsFromTheStartIndex) {
    auto pool = MakePool();
    Take(*pool);
    Take(*pool);
    ASSERT_TRUE(pool->ReturnItem(Take(*pool)));  // i3 is free
    const auto named = [](const std::string& name) { return [name](const Item& item) { return item->name == name; }; };
    EXPECT_EQ(pool->FindIndex(named("i2")), 1);
    // The search starts behind i2, which has index 1, and so finds nothing.
    EXPECT_EQ(pool->FindIndex(named("i2"), 2), -1);
    const Item found = pool->Find(named("i1"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "i1");
    // The entry i3 is still in the list, but free items are not searched.
    EXPECT_EQ(pool->Find(named("i3")), nullptr);
}

TEST(ObjectPool, CreatorFaults) {
    EXPECT_THROW(TarnWick::ObjectPool<Item>(nullptr), std::invalid_argument);

    // A creator that returns null is found out only when an item is asked for, unlike the missing
    // creator above, which fails at construction.
    TarnWick::ObjectPool<Item> pool([] { return Item(); });
    Item item;
    try {
        pool.GetNextItem(item);
        ADD_FAILURE() << "expected a throw";
    } catch (const std::runtime_error& error) {
        // The message names the type pointed to, PoolItem, and not the shared pointer around it.
        EXPECT_EQ(std::string(error.what()),
                  "Unable to create a new item of type " + engine::TypeName<PoolItem>() + " for the pool");
    }
    // The failed creation must leave no null entry behind and no raised count.
    EXPECT_TRUE(pool.ItemPool().empty());
    EXPECT_EQ(pool.AliveObjects(), 0);
}

// Items held by weak handles read as absent once their objects are destroyed elsewhere.
class PooledObject final : public engine::Object {};
using HandlePool = TarnWick::ObjectPool<engine::Handle<PooledObject>>;

TEST(ObjectPoolWithHandles, DestroyedFreeEntryIsDroppedAndReplaced) {
    // This list owns the objects and the pool holds only handles. It is declared before the pool,
    // so it is destroyed after it.
    std::vector<std::unique_ptr<PooledObject>> objects;
    HandlePool pool([&objects] {
        objects.push_back(std::make_unique<PooledObject>());
        return engine::Handle<PooledObject>(objects.back().get());
    });
    engine::Handle<PooledObject> item;
    ASSERT_TRUE(pool.GetNextItem(item));
    ASSERT_TRUE(pool.ReturnItem(item));
    // Destroys the object while its free entry is still in the pool.
    objects[0].reset();

    ASSERT_TRUE(pool.GetNextItem(item));
    // The creator ran a second time, and the size of 1 shows that the dead entry was removed
    // rather than kept beside the new one.
    EXPECT_EQ(item.Get(), objects[1].get());
    EXPECT_EQ(pool.ItemPool().size(), 1u);
}

TEST(ObjectPoolWithHandles, DestroyedAliveEntryLeavesTheAliveCountWithinTheList) {
    engine::ScopedLogCapture capture;
    std::vector<std::unique_ptr<PooledObject>> objects;
    // The three event handlers are left empty, and the limit is 3.
    HandlePool pool(
        [&objects] {
            objects.push_back(std::make_unique<PooledObject>());
            return engine::Handle<PooledObject>(objects.back().get());
        },
        {}, {}, {}, 3);
    engine::Handle<PooledObject> item;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.GetNextItem(item));
    objects[1].reset();  // destroyed while in use

    // At the limit, the absent entry is dropped, which makes room for a new item.
    ASSERT_TRUE(pool.GetNextItem(item));
    // The fourth object made. Dropping the dead entry takes both the list and the count from 3 to
    // 2, and the new item brings both back to 3. If the count were not lowered too, it would reach
    // 4 and index 3 would pass the check below with no entry behind it.
    EXPECT_EQ(item.Get(), objects[3].get());
    EXPECT_EQ(pool.AliveObjects(), 3);
    EXPECT_EQ(pool.ItemPool().size(), 3u);
    EXPECT_THROW((void)pool[3], std::out_of_range);
    EXPECT_TRUE(pool.ReturnItem(item));
    EXPECT_EQ(pool.AliveObjects(), 2);
    EXPECT_TRUE(capture.Sink().Lines().empty());
}

}  // namespace
