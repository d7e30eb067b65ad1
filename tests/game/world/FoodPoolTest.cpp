/*
 * Checks how a food pool hands out, grows and takes back its copies. A copy counts as free while
 * it is inactive: the pool returns it inactive, the caller activates it to claim it, and
 * DisableAll frees everything again. The tests therefore activate what they get before asking for
 * another of the same kind.
 */
#include "game/world/FoodPool.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/content/Resources.h"
#include "tests/support/WorldFixture.h"

namespace {

using FoodType = FoodPool::FoodType;

class FoodPoolTest : public testing_support::WorldFixture {
protected:
    FoodPool* food = nullptr;

    void SetUp() override {
        food = world.CreateGameObject("FoodPool")->AddComponent<FoodPool>();
        // One template for each kind, in enum order. The two counts are set before Initialise,
        // which builds the stock from them: five kinds of 2 copies make the 10 children the first
        // test expects.
        for (const auto& entry : engine::EnumEntries<FoodType>()) {
            food->FoodTemplates.push_back(engine::Prefab{"Food_" + std::string(entry.name), {}});
        }
        food->baseCount = 2;
        food->increaseByAtCapacity = 3;
        food->Initialise();
    }
};

TEST_F(FoodPoolTest, HandsOutInactiveCopiesAndGrowsAKindThatRunsOut) {
    EXPECT_EQ(food->GetGameObject().ChildCount(), 10);
    engine::GameObject* first = food->GetFoodFromPool(FoodType::Apple);
    EXPECT_EQ(first, food->pool[FoodType::Apple][0].Get());
    EXPECT_FALSE(first->ActiveSelf());
    first->SetActive(true);
    engine::GameObject* second = food->GetFoodFromPool(FoodType::Apple);
    EXPECT_EQ(second, food->pool[FoodType::Apple][1].Get());
    second->SetActive(true);

    // Both apples are active, so the stock grows from 2 to 5 and the first new copy, at index 2,
    // is handed out. Only the kind that ran out grows.
    engine::GameObject* third = food->GetFoodFromPool(FoodType::Apple);
    EXPECT_TRUE(logs.Sink().Contains("[FoodPool] Every Apple is in use; the stock grows by 3."));
    ASSERT_EQ(food->pool[FoodType::Apple].size(), 5u);
    EXPECT_EQ(third, food->pool[FoodType::Apple][2].Get());
    EXPECT_FALSE(third->ActiveSelf());
    EXPECT_EQ(third->Name(), "Food_Apple");
    EXPECT_EQ(food->pool[FoodType::Banana].size(), 2u);
}

TEST_F(FoodPoolTest, DisableAllPutsEveryCopyAwayAndTheFirstComesBack) {
    for (FoodType type : {FoodType::Meat1, FoodType::Meat1, FoodType::Salad}) food->GetFoodFromPool(type)->SetActive(true);
    food->DisableAll();
    for (const auto& [type, copies] : food->pool) {
        for (const auto& copy : copies) EXPECT_FALSE(copy->ActiveSelf());
    }
    EXPECT_EQ(food->GetFoodFromPool(FoodType::Meat1), food->pool[FoodType::Meat1][0].Get());
}

TEST_F(FoodPoolTest, AKindWithoutCopiesOrGrowthGivesNothing) {
    food->pool.erase(FoodType::Banana);
    EXPECT_EQ(food->GetFoodFromPool(FoodType::Banana), nullptr);
    EXPECT_TRUE(logs.Sink().Contains("[FoodPool] The food pool holds no Banana."));
    // A kind without an entry is also reported as a crash, besides the log line.
    EXPECT_EQ(logs.Crashes().Reports().size(), 1u);
    food->DisableAll();  // a missing kind is passed over

    food->increaseByAtCapacity = 0;
    food->GetFoodFromPool(FoodType::Salad)->SetActive(true);
    food->GetFoodFromPool(FoodType::Salad)->SetActive(true);
    // With a growth of 0 and both salads active there is nothing to give, so callers must expect
    // null.
    EXPECT_EQ(food->GetFoodFromPool(FoodType::Salad), nullptr);
}

TEST_F(FoodPoolTest, OnePoolPerSceneAndItsContentLoads) {
    EXPECT_EQ(FoodPool::Instance(), food);
    world.CreateGameObject("Second")->AddComponent<FoodPool>();
    // The second pool's object is gone once a frame has run, and Instance still answers the first.
    StepFrames(1);
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_EQ(FoodPool::Instance(), food);

    ASSERT_TRUE(food->LoadContent());
    // SetUp had already added five templates, so a count of 5 shows that loading does not append
    // to them.
    EXPECT_EQ(food->FoodTemplates.size(), 5u);
    EXPECT_GT(food->baseCount, 0);
    EXPECT_GT(food->increaseByAtCapacity, 0);
}

}  // namespace
