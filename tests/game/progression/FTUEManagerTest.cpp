// The first-run battle's states in the game scene, from a new player's start to the landing.
#include "game/progression/FTUEManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/battle/InputManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/progression/LevelManager.h"
#include "game/ui/PanelManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Builds the whole game scene on a disk the test can prepare and inspect, then drives FTUEManager
// through its states by stepping frames. MasterManager and PanelManager keep process-wide state,
// so SetUp clears both before a test reads them.
class FTUEManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(disk));
        PanelManager::ClearCalls();
    }
    void TearDown() override { MasterManager::ResetProcessState(); }

    FTUEManager& StartGameScene() {
        // Opened again, so what a test put on the disk after the set-up is what the game reads.
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(disk));
        world.RegisterScene({"Game", 1, [](engine::World& w, engine::Scene&) { BuildGameScene(w); }});
        world.LoadScene("Game");
        // The frames run before the manager is fetched, so the assertions see the scene after its
        // start-up and not just after loading.
        StepFrames(2);
        return *MasterManager::FTUEManager();
    }
    [[nodiscard]] bool StoredSeen() const {
        // Saving first puts pending values on the disk, and the second SaveManager then reads what
        // a new run would find. Calling this therefore also writes the store.
        MasterManager::SaveManager().Save();
        SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(disk));
        return reopened.GetBool(SavedValueName::HasSeenCutsceneFTUE);
    }
    [[nodiscard]] static bool PanelCall(const std::string& call) {
        const auto& calls = PanelManager::Calls();
        // Looks for the exact recorded text; the order and number of calls do not matter.
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    bool StepUntil(FTUEManager& ftue, FtueCutsceneState state, int frames) {
        // The state is checked before each step, so nothing runs if it is already reached. A frame
        // is 1/60 s, which makes a limit of 60 * 30 equal to 30 seconds of game time.
        for (int i = 0; i < frames && ftue.CutsceneState() != state; ++i) StepFrames(1, 1.0f / 60.0f);
        return ftue.CutsceneState() == state;
    }

    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
};

TEST_F(FTUEManagerTest, ANewPlayerFallsThroughTheWarpAndLandsOnTheFirstLevelSeeingItOnlyAtTheEnd) {
    FTUEManager& ftue = StartGameScene();
    ASSERT_TRUE(ftue.IsInFTUECutscene());
    EXPECT_EQ(ftue.CutsceneState(), FtueCutsceneState::Battle);
    ASSERT_NE(MasterManager::InputManager(), nullptr);
    EXPECT_TRUE(MasterManager::InputManager()->inputLocked);
    // The level manager serves the first-run enemy army as the current level.
    const LevelManager& levels = *MasterManager::LevelManager();
    // Guards the index 1 used below and after the landing.
    ASSERT_GT(levels.ftueCutsceneArmies.size(), 1u);
    EXPECT_EQ(levels.CurrentCampaignLevel(), &levels.ftueCutsceneArmies[1]);

    // Skips the fight itself by entering the state that follows it.
    ftue.SetCutsceneState(FtueCutsceneState::Falling);
    EXPECT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::TotalBattlesPlayed), 1);  // the pot was committed
    for (const char* call : {"DisablePanel BattlefieldSetUp", "DisablePanel HUD", "DisablePanel Currency",
                             "EnablePanel YearCounter"}) {
        EXPECT_TRUE(PanelCall(call)) << call;
    }
    EXPECT_FALSE(StoredSeen());  // a quit now starts the sequence again

    ASSERT_TRUE(StepUntil(ftue, FtueCutsceneState::BattleTransition, 60 * 30));
    EXPECT_TRUE(PanelCall("DisablePanel YearCounter"));
    // The input is already back in set-up here while the flag on the disk is still unset, so a
    // quit during the transition replays the sequence.
    EXPECT_EQ(MasterManager::InputManager()->currentState, InputStates::BattlefieldSetUp);
    EXPECT_FALSE(StoredSeen());

    ASSERT_TRUE(StepUntil(ftue, FtueCutsceneState::None, 60 * 10));
    EXPECT_FALSE(ftue.IsInFTUECutscene());
    EXPECT_FALSE(MasterManager::InputManager()->inputLocked);
    EXPECT_TRUE(StoredSeen());
    ASSERT_NE(levels.CurrentCampaignLevel(), nullptr);
    EXPECT_EQ(levels.CurrentCampaignLevel()->levelIndex, 0);
    // Compared by address, because a matching level index alone would not show that the first-run
    // army is no longer being served.
    EXPECT_NE(levels.CurrentCampaignLevel(), &levels.ftueCutsceneArmies[1]);
}

TEST_F(FTUEManagerTest, APlayerWithCampaignProgressNeverSeesTheSequence) {
    // Put straight on the disk under its stored key; StartGameScene reopens the preferences and so
    // picks it up.
    disk->values["SavedValue_CurrentCampaignLevel"] = 5;
    FTUEManager& ftue = StartGameScene();
    EXPECT_FALSE(ftue.IsInFTUECutscene());
    EXPECT_EQ(ftue.CutsceneState(), FtueCutsceneState::None);
    // Progress in the campaign marks the sequence as seen, although it was not played.
    EXPECT_TRUE(StoredSeen());
}

}  // namespace
