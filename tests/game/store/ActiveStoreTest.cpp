// The store placement analytics reports follows the screen the player is on.
#include <gtest/gtest.h>

#include "game/core/MasterManager.h"
#include "game/progression/StoreInfo.h"
#include "tests/game/ui/UiFixture.h"

namespace {

class ActiveStoreTest : public testing_support::UiFixture {
protected:
    void TearDown() override {
        MasterManager::SetInitialized(false);
        UiFixture::TearDown();
    }
};

TEST_F(ActiveStoreTest, DefaultUntilTheGameHasStartedThenTheStoreScreenWhileItOpens) {
    EXPECT_EQ(StoreInfo::GetActiveStore(), "Default");  // no screen manager yet
    Build();
    Settle();
    EXPECT_EQ(StoreInfo::GetActiveStore(), "Default");  // the game scene has not initialised
    MasterManager::SetInitialized(true);
    EXPECT_EQ(StoreInfo::GetActiveStore(), "Default");

    PanelManager::EnablePanel(PanelID::Store, false, false);
    Frames(1);
    EXPECT_TRUE(PanelManager::IsPanelEnabling(PanelID::Store) || PanelManager::IsPanelEnabled(PanelID::Store));
    EXPECT_EQ(StoreInfo::GetActiveStore(), "StorePanel");
    Settle();
    EXPECT_EQ(StoreInfo::GetActiveStore(), "StorePanel");

    PanelManager::DisablePanel(PanelID::Store);
    Settle();
    EXPECT_EQ(StoreInfo::GetActiveStore(), "Default");
}

}  // namespace
