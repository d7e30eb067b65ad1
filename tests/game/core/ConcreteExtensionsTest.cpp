/*
 * Checks that ObserveInBattle passes on battle flag changes, with the current value first when
 * asked for. It also checks that a subscription can be disposed after the objects it watched are
 * destroyed.
 */
#include "game/core/ConcreteExtensions.h"

#include <gtest/gtest.h>

#include "game/battle/BattleManager.h"
#include "game/core/MasterManager.h"
#include "tests/support/WorldFixture.h"

namespace {

class ObserveInBattleTest : public testing_support::WorldFixture {
protected:
    // The registry state is static, so it is reset on both sides of a test to keep tests apart.
    void SetUp() override { MasterManager::ResetProcessState(); }
    void TearDown() override { MasterManager::ResetProcessState(); }
};

TEST_F(ObserveInBattleTest, StartsWithTheFlagAndFollowsChanges) {
    engine::GameObject* root = world.CreateGameObject("MasterManager");
    root->SetActive(false);
    auto* registry = root->AddComponent<MasterManager>();
    auto* battle = world.CreateGameObject("BattleManager", root)->AddComponent<BattleManager>();
    registry->battleManager = battle;
    battle->SetBattleInProgress(true);

    std::vector<bool> seen;
    auto subscription = ConcreteExtensions::ObserveInBattle(*battle, true).Subscribe([&](bool b) { seen.push_back(b); });
    battle->SetBattleInProgress(false);
    // The first true comes from subscribing, the false from the change.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    std::vector<bool> changesOnly;
    auto other = ConcreteExtensions::ObserveInBattle(*battle, false).Subscribe([&](bool b) { changesOnly.push_back(b); });
    battle->SetBattleInProgress(true);
    EXPECT_EQ(changesOnly, (std::vector<bool>{true}));
    // Disposed while the registry is alive; the first subscription is kept past its destruction.
    other.Dispose();

    engine::World::Destroy(root);
    Step();
    subscription.Dispose();  // the registry is gone: nothing to remove, no error
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
