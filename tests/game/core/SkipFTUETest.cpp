// The developer fast-forward against the game scene's managers.
#include <algorithm>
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

// Runs the real game scene over a disk holding an older save, so each test can compare the stored
// values before and after the fast-forward.
class SkipFTUETest : public WorldFixture {
protected:
    // Seeds both stores: single SavedValue_ entries, and the SavedValues text from which
    // ExtendedPlayerPrefs reads. The process state is reset before the preferences are set, so the
    // managers start from this disk and not from an earlier test.
    void SetUp() override {
        _disk->values["SavedValue_Coins"] = 900;
        _disk->values["SavedValue_CurrentCampaignLevel"] = 41;
        _disk->values["SavedValue_SaveGuid"] = std::string("old-save");
        _disk->values["SavedValues"] = std::string(R"({"CurrentLanguage":3})");
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(_disk));
    }
    // MasterManager's state is static and would otherwise carry over into the next test.
    void TearDown() override { MasterManager::ResetProcessState(); }

    // Loads the scene and runs two frames before expecting the managers to be ready. A failed
    // ASSERT leaves only this method; the calling test goes on.
    void StartGameScene() {
        world.RegisterScene({"Game", 1, [](engine::World& w, engine::Scene&) { BuildGameScene(w); }});
        world.LoadScene("Game");
        StepFrames(2);
        ASSERT_TRUE(MasterManager::Initialized());
        // Read before the fast-forward, as the running game would have: both stores over the same preferences.
        ASSERT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::Coins), 900);
        ASSERT_EQ(ExtendedPlayerPrefs::GetInt("CurrentLanguage"), 3);
    }


    // Held by the fixture so that a test can look at the stored values directly or open a second
    // SaveManager over them.
    std::shared_ptr<engine::PreferencesDisk> _disk = std::make_shared<engine::PreferencesDisk>();
};

TEST_F(SkipFTUETest, PlaysTheFirstThreeLevelsOnAFreshSaveAndSavesLevelThree) {
    StartGameScene();
    LevelManager& levels = *MasterManager::LevelManager();
    int expectedCoins = 0;
    // The expected sum is worked out from the level data, so a change to the rewards does not
    // break the test. Each of the levels 0, 1 and 2 adds its base reward, its first currency
    // reward and the reward for enemy kills.
    for (int id = 0; id < 3; ++id) {
        const Level* level = levels.GetLevelByLevelId(id);
        ASSERT_NE(level, nullptr);
        expectedCoins += level->ActualBaseCoinReward() + level->CurrencyRewards()[0] +
                         RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(level, true);
    }

    Global::SkipFTUE();

    EXPECT_FALSE(MasterManager::FTUEManager()->IsInFTUECutscene());
    // The wiped store leaves no coins for a card; each level's round is committed on its own.
    EXPECT_EQ(MasterManager::RewardsManager()->CallCount("BuyCard"), 0);
    // An exact match, so none of the 900 coins stored before may remain in the total.
    EXPECT_EQ(MasterManager::InventoryManager()->GetAmountOfCurrency(Currency::Coins), expectedCoins);
    EXPECT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::TotalBattlesPlayed), 3);

    // Everything stored before is gone, the typed store included; what the fast-forward set is saved.
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefs().find("CurrentLanguage"), std::string::npos);
    SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(_disk), [] { return std::string("unused"); });
    // Levels 0 to 2 have been played, so the next one is 3; the 41 from the old save is gone.
    EXPECT_EQ(reopened.GetInt(SavedValueName::CurrentCampaignLevel), 3);
    EXPECT_EQ(reopened.GetInt(SavedValueName::Coins), expectedCoins);
    EXPECT_EQ(reopened.GetInt(SavedValueName::AnimalUnlockFrontingID), -1);
    for (SavedValueName seen : {SavedValueName::HasSeenBuyingFTUE, SavedValueName::HasSeenMergingFTUE,
                                SavedValueName::HasSeenChestFTUE}) {
        EXPECT_TRUE(reopened.GetBool(seen)) << engine::EnumName(seen);
    }
    // The id differs from the old one and from the text this second manager's generator would
    // give, so it was created during the fast-forward and read back from the disk.
    const std::string guid = reopened.GetString(SavedValueName::SaveGuid);
    EXPECT_NE(guid, "old-save");
    EXPECT_NE(guid, "unused");
    EXPECT_EQ(guid, MasterManager::SaveManager().GetString(SavedValueName::SaveGuid));
}

TEST_F(SkipFTUETest, BuysNoCardWhenTheCoinsNeverCoverIt) {
    StartGameScene();
    Global::SkipFTUE();
    EXPECT_EQ(MasterManager::RewardsManager()->CallCount("BuyCard"), 0);
    // No unit joined the army after it started again (the levels' unlocks are not units).
    const std::vector<std::string>& calls = MasterManager::ArmyManager()->Calls();
    // Searching from the back finds the latest Initialise, so calls made before the restart are
    // not looked at.
    const auto restart = std::find(calls.rbegin(), calls.rend(), "Initialise");
    ASSERT_NE(restart, calls.rend());
    // Walks back from the newest call to the restart. rfind with position 0 tests only the start
    // of the text, so the call passes unless it begins with AddToArmy.
    for (auto call = calls.rbegin(); call != restart; ++call) EXPECT_NE(call->rfind("AddToArmy", 0), 0u) << *call;
    // The stored 900 coins went with the wipe: the inventory reads the new store again.
    EXPECT_LT(MasterManager::InventoryManager()->GetAmountOfCurrency(Currency::Coins), 900);
}

// StartGameScene is deliberately not called, so no game scene is loaded.
TEST_F(SkipFTUETest, OutsideTheGameSceneItDeletesNothing) {
    Global::SkipFTUE();
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[Global] SkipFTUE runs only in the game scene; nothing was deleted."});
    // Read from the disk itself, which shows the stored coins were left alone.
    EXPECT_EQ(std::get<int>(_disk->values.at("SavedValue_Coins")), 900);
}

}  // namespace
