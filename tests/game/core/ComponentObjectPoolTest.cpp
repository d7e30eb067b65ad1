/*
 * Checks that a pool hands out the first copy that is not switched on, and grows when all are in
 * use. The pool does not mark a copy as taken: the caller does so by activating its object.
 */
#include "game/core/ComponentObjectPool.h"

#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace {

struct Spark final : engine::Component {};
class SparkPool final : public ObjectPool<Spark> {};

class ComponentObjectPoolTest : public testing_support::WorldFixture {
protected:
    SparkPool* pool = nullptr;
    void SetUp() override {
        pool = world.CreateGameObject("Pool")->AddComponent<SparkPool>();
        // The settings are filled in before Initialise, which builds the pool from them. Key 7 in
        // index belongs to the prefab at the same position in items.
        pool->basePoolSize = 2;
        pool->increaseByAtCapacity = 3;
        pool->index = {7};
        pool->items = {engine::Prefab{"Spark", [](engine::GameObject& go) { go.AddComponent<Spark>(); }}};
        pool->Initialise();
    }
};

TEST_F(ComponentObjectPoolTest, HandsOutFreeCopiesAndGrowsAtCapacity) {
    Spark* first = pool->GetItemFromPool(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->GetItemFromPool(7), first);  // not switched on: still free
    first->GetGameObject().SetActive(true);
    Spark* second = pool->GetItemFromPool(7);
    ASSERT_NE(second, first);
    second->GetGameObject().SetActive(true);
    Spark* grown = pool->GetItemFromPool(7);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(logs.Sink().Contains("[SparkPool] Pool 7 has reached capacity, increasing size by 3"));
    // Two copies at the start plus the increase of three; the copy handed out is the first new
    // one, at position 2.
    EXPECT_EQ(pool->CopyCount(7), 5u);
    EXPECT_EQ(pool->pool[7][0], first);
    EXPECT_EQ(pool->pool[7][1], second);
    EXPECT_EQ(pool->pool[7][2], grown);
}

TEST_F(ComponentObjectPoolTest, UnknownKeyLogsAndReports) {
    EXPECT_EQ(pool->GetItemFromPool(3), nullptr);
    EXPECT_TRUE(logs.Sink().Contains("[SparkPool] Pool doesn't contain 3."));
    EXPECT_EQ(logs.Crashes().Reports().size(), 1u);
}

}  // namespace
