// The forge's services as the game scene builds them: every contract resolves, the slots step with the
// scene, and the first unlock check runs once the army (and so every saved slot) has loaded.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/GameScenes.h"
#include "game/core/GlobalSceneContext.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/forge/ForgeAdapters.h"
#include "game/forge/ForgeServices.h"
#include "game/progression/LevelManager.h"
#include "game/screens/GameResources.h"
#include "tests/support/WorldFixture.h"

namespace {

class ForgeInstallerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(_disk));
    }
    void TearDown() override { MasterManager::ResetProcessState(); }

    void StartGameScene() {
        world.RegisterScene({"Game", 1, [](engine::World& w, engine::Scene&) { BuildGameScene(w); }});
        world.LoadScene("Game");
        StepFrames(3);
        ASSERT_TRUE(MasterManager::Initialized());
    }

    std::shared_ptr<engine::PreferencesDisk> _disk = std::make_shared<engine::PreferencesDisk>();
};

TEST_F(ForgeInstallerTest, TheSceneBuildsTheForgeAndItsSlotsOpenAsTheCampaignAdvances) {
    StartGameScene();
    const auto& container = GlobalSceneContext::SceneContainer();
    ASSERT_NE(container, nullptr);

    auto manager = container->Resolve<ICraftingManager>();
    ASSERT_EQ(manager->CraftingSlots().size(), 6U);
    for (const auto& slot : manager->CraftingSlots()) {
        EXPECT_TRUE(slot->IsLoaded());
        EXPECT_EQ(slot->State(), CraftingSlotState::Locked);
    }
    EXPECT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::UnlockedCraftingSlotsCount), 0);
    auto unlocker = container->Resolve<ICraftingSlotUnlocker>();
    EXPECT_EQ(unlocker->GetUnlockLevel(0), 50);

    // The campaign's own advance event reaches the unlocker through the level adapter.
    LevelManager& levels = *MasterManager::LevelManager();
    levels.SetCurrentCampaignLevelIndex(120);
    levels.OnMovedToNextCampingLevel.Run();
    EXPECT_EQ(container->Resolve<ILevelManagerForgeAdapter>()->CurrentCampaignLevelIndex(), 120);
    EXPECT_NE(manager->CraftingSlots()[0]->State(), CraftingSlotState::Locked);
    EXPECT_NE(manager->CraftingSlots()[1]->State(), CraftingSlotState::Locked);
    EXPECT_EQ(manager->CraftingSlots()[2]->State(), CraftingSlotState::Locked);
    EXPECT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::UnlockedCraftingSlotsCount), 2);
    EXPECT_EQ(unlocker->GetUnlockLevel(2), 250);

    EXPECT_TRUE(container->Resolve<ICraftersProvider>()->IsInitialized());
    EXPECT_NE(container->Resolve<IForgePurchasesManager>(), nullptr);
    EXPECT_NE(container->Resolve<IUnlockedGameResourceProvider>(), nullptr);
    EXPECT_FALSE(container->Resolve<IUnitsBarracksProvider>()->UnitIDsByChronology().empty());
    // The same manager every time: the slots are made once.
    EXPECT_EQ(container->Resolve<ICraftingManager>(), manager);
}

}  // namespace
