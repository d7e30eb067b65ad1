#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/MasterManager.h"

namespace {

struct MasterManagerLookupTest : ::testing::Test {
    void SetUp() override { MasterManager::ResetProcessState(); }
    void TearDown() override { MasterManager::ResetProcessState(); }
};

// A registry asked for before it exists is found once it is made, in the same frame, even though the
// search that found none is not repeated; another world searches afresh.
TEST_F(MasterManagerLookupTest, ARegistryMadeAfterAMissIsFoundAndAnotherWorldSearchesAfresh) {
    engine::World world;
    EXPECT_EQ(MasterManager::Instance(), nullptr);
    EXPECT_EQ(MasterManager::Instance(), nullptr);
    engine::GameObject* holder = world.CreateGameObject("Managers");
    holder->SetActive(false);  // found without its start-up running
    auto* made = holder->AddComponent<MasterManager>();
    EXPECT_EQ(MasterManager::Instance(), made);
    {
        engine::World other;
        MasterManager::ResetProcessState();
        EXPECT_EQ(MasterManager::Instance(), nullptr);
    }
    EXPECT_EQ(MasterManager::Instance(), made);
}

}  // namespace
