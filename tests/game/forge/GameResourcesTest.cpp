// Game resources: the saved stock, its events, the locker's levels and announcements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/forge/ForgeFixture.h"

namespace {

using forge_testing::ForgeFixture;

class GameResourcesTest : public ForgeFixture {};

TEST_F(GameResourcesTest, StockRoundTripsThroughTheSaveStore) {
    auto stock = std::make_shared<GameResourcesInventory>(registry, save.get());
    EXPECT_TRUE(stock->Inventory().empty());
    std::vector<std::string> seen;
    stock->AddOnResourceAdded([&](const IGameResourceData& data, int count, GameResourceReceiptSource source) {
        seen.push_back("+" + std::to_string(data.Id()) + "x" + std::to_string(count) + " " +
                       std::string(engine::EnumName(source)));
    });
    stock->AddOnResourceRemoved(
        [&](const IGameResourceData& data, int count) { seen.push_back("-" + std::to_string(data.Id()) + "x" + std::to_string(count)); });
    stock->AddResources(*Resource(3), 2, GameResourceReceiptSource::Forge);
    stock->AddResources(*Resource(3), 1, GameResourceReceiptSource::ReturnToBarracks);
    stock->AddResources(*Resource(7), 1, GameResourceReceiptSource::Unknown);
    EXPECT_FALSE(stock->RemoveResources(*Resource(7), 2));  // too few: no change, no event
    EXPECT_TRUE(stock->RemoveResources(*Resource(7), 1));   // exactly the held count drops it
    EXPECT_EQ(seen, (std::vector<std::string>{"+3x2 Forge", "+3x1 ReturnToBarracks", "+7x1 Unknown", "-7x1"}));
    // 2 + 1 leaves three of resource 3, and 7 is gone instead of staying with a count of 0. The
    // text is up to date without a call to Save.
    EXPECT_EQ(save->GetSerializedObject(SavedValueName::GameResourcesInventory), R"({"3":3})");

    Restart();
    GameResourcesInventory reloaded(registry, save.get());
    ASSERT_EQ(reloaded.Inventory().size(), 1u);
    EXPECT_EQ(reloaded.GetCount(*Resource(3)), 3);
    // A resource without an entry counts as 0.
    EXPECT_EQ(reloaded.GetCount(*Resource(7)), 0);
}

TEST_F(GameResourcesTest, SavedIdTheCatalogueLacksIsKeptAside) {
    save->SetSerializedObject(SavedValueName::GameResourcesInventory, R"({"3":1,"99":4})");
    GameResourcesInventory stock(registry, save.get());
    EXPECT_EQ(stock.Inventory().size(), 1u);
    EXPECT_TRUE(logs.Sink().Contains("[GameResourcesInventory] Saved resource 99 is not in the catalogue; left aside"));
    stock.AddResources(*Resource(9), 1, GameResourceReceiptSource::Forge);
    // Each write of the stock must put the unknown id back with its count; otherwise a single
    // added item would erase the four of 99 from the save.
    EXPECT_EQ(save->GetSerializedObject(SavedValueName::GameResourcesInventory), R"({"3":1,"9":1,"99":4})");
}

TEST_F(GameResourcesTest, LockerUsesTheLevelOrItsRemoteOverrideAndAnnouncesOnce) {
    // Runs a new locker through one override text and returns the ids it announced. Resource 9 is
    // open from level 0 and so does not appear in the results.
    auto check = [&](const std::string& overrides, int lockedAt, int unlockedAt) {
        SCOPED_TRACE(overrides);
        remote.Set(RemoteParameter::Forge_ResourceUnlockLevelList, overrides);
        auto locker = std::make_shared<GameResourceLocker>(remote, registry, campaign);
        locker->Initialize();
        // The queue is made before the campaign moves, so the announcements that follow reach it.
        UnlockedGameResourceProvider queue(locker);
        // Set without an event: the locker must answer from the current level, not from the last
        // advance.
        campaign->index = lockedAt;
        EXPECT_FALSE(locker->IsResourceUnlocked(*Resource(3)));
        campaign->AdvanceTo(unlockedAt);
        EXPECT_TRUE(locker->IsResourceUnlocked(*Resource(3)));
        // One more level must announce nothing new, or the same ids would appear twice in the
        // result.
        campaign->AdvanceTo(unlockedAt + 1);
        // Taking until null empties the queue and keeps the order of the announcements.
        std::vector<int> announced;
        while (auto data = queue.TryGetResourceData()) announced.push_back(data->Id());
        return announced;
    };
    // Two resources at 40 are announced in catalogue order; an override replaces the level entirely.
    EXPECT_EQ(check("[]", 39, 40), (std::vector<int>{3, 7}));
    // The record moves only Spikes to 10. Fireball still waits for 40, so it is missing from the
    // result.
    EXPECT_EQ(check(R"([{"id":3,"Name":"Spikes","customUnlockOnLevel":10}])", 9, 10), (std::vector<int>{3}));
    // Unreadable text is logged and leaves the catalogue's own levels in force.
    EXPECT_EQ(check("not json", 39, 40), (std::vector<int>{3, 7}));
    EXPECT_TRUE(logs.Sink().Contains("[GameResourceLocker] Forge_ResourceUnlockLevelList is not a list of unlock records: not json"));
}

}  // namespace
