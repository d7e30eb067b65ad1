// The developer fast-forward against the game scene's managers.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/GameScenes.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/RewardsManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

class SkipFTUETest : public WorldFixture {
protected:
    void SetUp() override {
        _disk->values["SavedValue_Coins"] = 900;
        _disk->values["SavedValue_CurrentCampaignLevel"] = 41;
        _disk->values["SavedValue_SaveGuid"] = std::string("old-save");
        _disk->values["SavedValues"] = std::string(R"({"CurrentLanguage":3})");
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(_disk));
    }
    void TearDown() override { MasterManager::ResetProcessState(); }

    void StartGameScene() {
        world.RegisterScene({"Game", 1, [](engine::World& w, engine::Scene&) { BuildGameScene(w); }});
        world.LoadScene("Game");
        StepFrames(2);
        ASSERT_TRUE(MasterManager::Initialized());
        // Read before the fast-forward, as the running game would have: both stores over the same preferences.
        ASSERT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::Coins), 900);
        ASSERT_EQ(ExtendedPlayerPrefs::GetInt("CurrentLanguage"), 3);
    }

    // The calls a manager received from the `from`-th on.
    static std::vector<std::string> CallsSince(const StandInManager& manager, std::size_t from) {
        return {manager.Calls().begin() + static_cast<std::ptrdiff_t>(from), manager.Calls().end()};
    }

    std::shared_ptr<engine::PreferencesDisk> _disk = std::make_shared<engine::PreferencesDisk>();
};

TEST_F(SkipFTUETest, PlaysTheFirstThreeLevelsOnAFreshSaveAndSavesLevelThree) {
    StartGameScene();
    InventoryManager& inventory = *MasterManager::InventoryManager();
    inventory.balances[static_cast<std::size_t>(Currency::Coins)] = 150;
    // Eight cavemen worth 5 coins each at rank 1.
    MasterManager::LevelManager()->levels[1].levelUnits.assign(
        8, UnitLoccationContainer(2, -1, 1, {}, {}, GridType::Enemy, false));
    const std::size_t ftueBefore = MasterManager::FTUEManager()->Calls().size();
    const std::size_t inventoryBefore = inventory.Calls().size();
    const std::size_t levelsBefore = MasterManager::LevelManager()->Calls().size();
    const std::size_t armyBefore = MasterManager::ArmyManager()->Calls().size();

    Global::SkipFTUE();

    EXPECT_EQ(CallsSince(*MasterManager::FTUEManager(), ftueBefore),
              (std::vector<std::string>{"FTUECutsceneSeen", "FTUECutsceneSeen"}));
    EXPECT_EQ(CallsSince(*MasterManager::LevelManager(), levelsBefore),
              (std::vector<std::string>{"Initialise", "SetCurrentLevelIndex 0", "GetLevelByLevelId 0",
                                        "SetCurrentLevelIndex 1", "GetLevelByLevelId 1", "SetCurrentLevelIndex 2",
                                        "GetLevelByLevelId 2"}));
    // Each level: the battle manager's level rewards (the base coins), then the kill coins, then the round ends.
    EXPECT_EQ(CallsSince(inventory, inventoryBefore),
              (std::vector<std::string>{"Initialise", "HasEnoughCurrency 100 Coins popup",
                                        "RemoveFromCurrencies 100 Coins none", "AddToRewardsThisRound 0 Coins",
                                        "AddToRewardsThisRound 0 Coins", "EndRound", "AddToRewardsThisRound 0 Coins",
                                        "AddToRewardsThisRound 40 Coins", "EndRound", "AddToRewardsThisRound 0 Coins",
                                        "AddToRewardsThisRound 0 Coins", "EndRound"}));
    EXPECT_EQ(CallsSince(*MasterManager::ArmyManager(), armyBefore),
              (std::vector<std::string>{"Initialise", "AddToArmy 2 1 true false true"}));
    EXPECT_EQ(MasterManager::RewardsManager()->CallCount("BuyCard"), 1);

    // Everything stored before is gone, the typed store included; what the fast-forward set is saved.
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefs().find("CurrentLanguage"), std::string::npos);
    SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(_disk), [] { return std::string("unused"); });
    EXPECT_EQ(reopened.GetInt(SavedValueName::CurrentCampaignLevel), 3);
    EXPECT_EQ(reopened.GetInt(SavedValueName::Coins), 0);
    EXPECT_EQ(reopened.GetInt(SavedValueName::AnimalUnlockFrontingID), -1);
    for (SavedValueName seen : {SavedValueName::HasSeenBuyingFTUE, SavedValueName::HasSeenMergingFTUE,
                                SavedValueName::HasSeenChestFTUE}) {
        EXPECT_TRUE(reopened.GetBool(seen)) << engine::EnumName(seen);
    }
    const std::string guid = reopened.GetString(SavedValueName::SaveGuid);
    EXPECT_NE(guid, "old-save");
    EXPECT_NE(guid, "unused");
    EXPECT_EQ(guid, MasterManager::SaveManager().GetString(SavedValueName::SaveGuid));
}

TEST_F(SkipFTUETest, BuysNoCardWhenTheCoinsNeverCoverIt) {
    StartGameScene();
    Global::SkipFTUE();
    EXPECT_EQ(MasterManager::RewardsManager()->CallCount("BuyCard"), 0);
    EXPECT_EQ(MasterManager::InventoryManager()->CallCount("HasEnoughCurrency 100 Coins popup"), 3);
    EXPECT_EQ(MasterManager::ArmyManager()->Calls().back(), "Initialise");
}

TEST_F(SkipFTUETest, OutsideTheGameSceneItDeletesNothing) {
    Global::SkipFTUE();
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[Global] SkipFTUE runs only in the game scene; nothing was deleted."});
    EXPECT_EQ(std::get<int>(_disk->values.at("SavedValue_Coins")), 900);
}

}  // namespace
