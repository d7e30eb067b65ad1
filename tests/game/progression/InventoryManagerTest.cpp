// Balances, chests and the round's pot against a save store that can be reopened like a new run.
#include "game/progression/InventoryManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/liveops/ABTestingManager.h"
#include "tests/support/TestRemoteConfig.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/ui/PopupManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Gives each test a fresh InventoryManager on an empty disk. Balances are read from the manager,
// while Stored opens a second SaveManager on the same disk, and comparing the two shows what is
// already written and what still waits for a save. Uploads and recorded events show the side
// effects.
class InventoryManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        MasterManager::ResetProcessState();
        // The preferences go in before Initialise, so the inventory starts from this disk.
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(disk));
        PopupManager::ClearStaticValues();
        // The event list is static and would otherwise carry over from an earlier test, upsetting
        // the checks on its size and first entry.
        AnalyticsManager::recordedEvents.clear();
        testing_support::FallbackRemote::Clear();
        inventory = world.CreateGameObject("Inventory")->AddComponent<InventoryManager>();
        inventory->Initialise();
    }
    void TearDown() override {
        PopupManager::ClearStaticValues();
        testing_support::FallbackRemote::Clear();
        MasterManager::ResetProcessState();
    }

    // What a new run would read from the device.
    [[nodiscard]] int Stored(SavedValueName name) const {
        // Nothing is saved on the way, so a value that is still pending reads as its old one.
        SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(disk));
        return reopened.GetInt(name);
    }
    [[nodiscard]] static int Uploads() {
        // The cast is unchecked and relies on the cloud save manager being the Playfab one.
        return static_cast<PlayfabCloudSaveManager&>(MasterManager::CloudSaveManager()).uploadRequests;
    }
    void Give(int coins, int gems) {
        inventory->AddToCurrencies(coins, Currency::Coins, CurrencyPlacement::none, false);
        inventory->AddToCurrencies(gems, Currency::Gems, CurrencyPlacement::none, false);
    }

    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    // The component belongs to its game object in the world; this pointer does not own it.
    InventoryManager* inventory = nullptr;
};

TEST_F(InventoryManagerTest, EarningAndSpendingAreSavedAtOnceWithTheirPlacement) {
    inventory->AddToCurrencies(120, Currency::Coins, CurrencyPlacement::dailyMission, false);
    EXPECT_EQ(Stored(SavedValueName::Coins), 120);
    EXPECT_TRUE(inventory->RemoveFromCurrencies(20, Currency::Coins, CurrencyPlacement::cardPurchase));
    EXPECT_EQ(Stored(SavedValueName::Coins), 100);
    // Lifetime coins count what was earned, so the 20 spent leave them at 120 while the balance
    // falls to 100.
    EXPECT_EQ(Stored(SavedValueName::LifetimeCoins), 120);
    ASSERT_EQ(AnalyticsManager::recordedEvents.size(), 2u);
    EXPECT_NE(AnalyticsManager::recordedEvents[0].find("coinsEarned"), std::string::npos);
    EXPECT_NE(AnalyticsManager::recordedEvents[0].find("\"placementId\":\"dailyMission\""), std::string::npos);
    EXPECT_NE(AnalyticsManager::recordedEvents[1].find("coinsSpent"), std::string::npos);
    // The per-place totals sit at the placement's number.
    SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(disk));
    auto earned = reopened.GetJson<std::vector<int>>(SavedValueName::LifetimeCoinsEarnedArray);
    ASSERT_TRUE(earned);
    // The daily mission placement has the number 5, so the array needs at least six entries before
    // it is read.
    ASSERT_GT(earned->size(), 5u);
    EXPECT_EQ((*earned)[5], 120);
}

TEST_F(InventoryManagerTest, SpendingRefusesPricesThatAreNotPositiveAndShortBalances) {
    Give(50, 5);
    struct Case { int amount; Currency currency; bool paid; int coinsAfter; int gemsAfter; };
    // The cases share one balance and depend on their order: the fourth spends all 50 coins, so
    // the last one expects 0. Without the refusal, a price of -30 would add 30 coins.
    for (const Case& c : {Case{-30, Currency::Coins, false, 50, 5}, Case{0, Currency::Gems, false, 50, 5},
                          Case{51, Currency::Coins, false, 50, 5}, Case{50, Currency::Coins, true, 0, 5},
                          Case{-1, Currency::StableExpansion, false, 0, 5}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(inventory->RemoveFromCurrencies(c.amount, c.currency, CurrencyPlacement::cardPurchase), c.paid);
        EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Coins), c.coinsAfter);
        EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Gems), c.gemsAfter);
    }
    EXPECT_EQ(Stored(SavedValueName::Coins), 0);
}

TEST_F(InventoryManagerTest, ShortOfCoinsOpensTheMiniStoreOnceAndOnlyWhenAsked) {
    Give(99, 0);
    // One coin short. With the last argument false the call just answers, and with true it also
    // opens the store.
    EXPECT_FALSE(inventory->HasEnoughCurrency(100, Currency::Coins, false));
    EXPECT_FALSE(PopupManager::PopupActive());
    EXPECT_FALSE(inventory->HasEnoughCurrency(100, Currency::Coins, true));
    ASSERT_TRUE(PopupManager::PopupActive());
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::MiniStore);
    // The payload tells the store which currency ran short.
    EXPECT_EQ(std::any_cast<Currency>(PopupManager::ActivePopup()->payload), Currency::Coins);
    EXPECT_FALSE(inventory->HasEnoughCurrency(100, Currency::Coins, true));
    // Asking again while the store is open queues no second one.
    EXPECT_TRUE(PopupManager::Queue().empty());
    // Barracks slots never open the store.
    PopupManager::CloseActivePopup();
    EXPECT_FALSE(inventory->HasEnoughCurrency(1, Currency::StableExpansion, true));
    EXPECT_FALSE(PopupManager::PopupActive());
}

TEST_F(InventoryManagerTest, ThePotReachesTheBalancesOnlyWhenTheRoundEnds) {
    inventory->AddToRewardsThisRound(40, Currency::Coins, false);
    inventory->AddToRewardsThisRound(3, Currency::Gems, false);
    // A zero amount leaves the pot as it was.
    inventory->AddToRewardsThisRound(0, Currency::Coins, false);
    EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Coins), 0);
    inventory->TripleRewardsThisRound();
    inventory->TripleRewardsThisRound();
    // The calls multiply, 40 * 3 * 3 = 360, and nothing limits them to one per round. Gems are not
    // tripled.
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins), 360);
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Gems), 3);

    Level boss;
    boss.hasBoss = true;
    inventory->EndRound(&boss);
    EXPECT_EQ(Stored(SavedValueName::Coins), 360);
    EXPECT_EQ(Stored(SavedValueName::Gems), 3);
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins), 0);
    // The first recorded event already belongs to the payout, so filling and tripling the pot
    // recorded none before it.
    EXPECT_NE(AnalyticsManager::recordedEvents.front().find("\"placementId\":\"bossBattle\""), std::string::npos);
}

TEST_F(InventoryManagerTest, RoundPlacementFollowsTheLevel) {
    Level campaign;
    Level boss;
    boss.hasBoss = true;
    Level challengeBoss;
    challengeBoss.hasBoss = true;
    challengeBoss.challengeLevel = ChallengeLevel::DesertDisaster;
    EXPECT_EQ(InventoryManager::RoundPlacement(nullptr), CurrencyPlacement::campaignLevel);
    EXPECT_EQ(InventoryManager::RoundPlacement(&campaign), CurrencyPlacement::campaignLevel);
    EXPECT_EQ(InventoryManager::RoundPlacement(&boss), CurrencyPlacement::bossBattle);
    // A challenge level wins over a boss, so the order of the two checks matters. No level at all
    // counts as the campaign.
    EXPECT_EQ(InventoryManager::RoundPlacement(&challengeBoss), CurrencyPlacement::challengeLevel);
}

TEST_F(InventoryManagerTest, AnEmptyRoundPaysNothingButCountsTheBattleAndMayUpload) {
    inventory->EndRound(nullptr);
    EXPECT_TRUE(AnalyticsManager::recordedEvents.empty());
    EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Coins), 0);
    EXPECT_EQ(Uploads(), 1);  // the very first commit always uploads
    // Saved first so that the battle count is on the disk when Stored reads it.
    MasterManager::SaveManager().Save();
    EXPECT_EQ(Stored(SavedValueName::TotalBattlesPlayed), 1);
}

TEST_F(InventoryManagerTest, UploadsEveryConfiguredNumberOfBattles) {
    struct Case { double every; int uploadsInSix; };
    // Six battles at every 2 give 3 uploads and at every 3 give 2. Zero and negative settings act
    // like 1 and upload after each battle. The case with 1 runs first, where the upload of the
    // very first commit makes no difference to the result.
    for (const Case& c : {Case{1, 6}, Case{2, 3}, Case{3, 2}, Case{-1, 6}, Case{0, 6}}) {
        SCOPED_TRACE(c.every);
        // Each case counts its battles from zero, so the remainder of the one before cannot shift
        // its uploads.
        MasterManager::SaveManager().SetInt(SavedValueName::TotalBattlesPlayed, 0);
        testing_support::FallbackRemote::Set(RemoteParameter::CloudSave_AutoSavePerLevels, c.every);
        // The upload counter keeps running across the cases, so the difference is compared.
        const int before = Uploads();
        for (int i = 0; i < 6; ++i) inventory->EndRound(nullptr);
        EXPECT_EQ(Uploads() - before, c.uploadsInSix);
        EXPECT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::TotalBattlesPlayed), 6);
    }
}

// A win banks the pot into the same save as the advance: a new run after a kill at that point has the
// coins, and ending the round afterwards does not pay them again.
TEST_F(InventoryManagerTest, ABankedPotIsSavedWithTheNextSaveAndNeverPaidTwice) {
    inventory->AddToRewardsThisRound(70, Currency::Coins, false);
    inventory->AddToRewardsThisRound(2, Currency::Gems, false);
    Level level;
    // Banking moves the pot into the pending save values and leaves the writing to the caller, so
    // the coins and the campaign advance reach the disk in the same save.
    inventory->BankRewardsThisRound(&level);
    EXPECT_EQ(Stored(SavedValueName::Coins), 0);  // nothing written before the caller's save
    MasterManager::SaveManager().SetInt(SavedValueName::CurrentCampaignLevel, 1);
    MasterManager::SaveManager().Save();
    EXPECT_EQ(Stored(SavedValueName::Coins), 70);
    EXPECT_EQ(Stored(SavedValueName::Gems), 2);

    // The triple offer after the bank is banked and saved at once.
    inventory->TripleRewardsThisRound();
    // 70 coins are already banked, so the triple adds the missing 140 to reach 210. The test calls
    // no save here: the manager writes it itself.
    EXPECT_EQ(Stored(SavedValueName::Coins), 210);
    inventory->EndRound(&level);
    EXPECT_EQ(Stored(SavedValueName::Coins), 210);
    EXPECT_EQ(Stored(SavedValueName::Gems), 2);
    // The lifetime total follows the same difference. Paying the full 210 on top of the bank would
    // give 280.
    EXPECT_EQ(Stored(SavedValueName::LifetimeCoins), 210);
    // Ending the round a second time finds an empty pot.
    inventory->EndRound(&level);
    EXPECT_EQ(Stored(SavedValueName::Coins), 210);
}

TEST_F(InventoryManagerTest, TheFirstChestOfAKindStartsItsTimerAndRemovalChecksTheCount) {
    inventory->AddToChests(2, ChestTypes::BasicChest);
    inventory->AddToChests(1, ChestTypes::BasicChest);
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 3);
    EXPECT_EQ(Stored(SavedValueName::BasicChests), 0);  // stored for the next save
    MasterManager::SaveManager().Save();
    EXPECT_EQ(Stored(SavedValueName::BasicChests), 3);
    // More than the count is refused instead of being cut to it, and a negative number is refused
    // because it would add chests.
    EXPECT_FALSE(inventory->RemoveFromChests(4, ChestTypes::BasicChest));
    EXPECT_FALSE(inventory->RemoveFromChests(-2, ChestTypes::BasicChest));
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 3);
    EXPECT_TRUE(inventory->RemoveFromChests(3, ChestTypes::BasicChest));
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 0);
}

TEST_F(InventoryManagerTest, EndRoundInitialisesAnInventoryThatWasNotYet) {
    // Left without Initialise on purpose, so EndRound has to do it.
    InventoryManager* fresh = world.CreateGameObject("Fresh")->AddComponent<InventoryManager>();
    MasterManager::SaveManager().SetInt(SavedValueName::Coins, 30);
    fresh->AddToRewardsThisRound(5, Currency::Coins, false);
    fresh->EndRound(nullptr);
    EXPECT_TRUE(logs.Sink().Contains(
        "[InventoryManager] InventoryManager has not been initialised from EndRound(), doing so now"));
    // The late initialisation loads the saved 30 and keeps the pot that was filled before it, so
    // 30 + 5 = 35.
    EXPECT_EQ(fresh->GetAmountOfCurrency(Currency::Coins), 35);
}

TEST(CurrencyMath, ExactDecimalProductsStayWhole) {
    struct Case { int amount; float factor; int expected; };
    // 1.3f is slightly below 1.3, so plain truncation of 1500 * 1.3f would give 1949 instead of
    // 1950. Real fractions are still cut towards zero: 15.6 becomes 15 and -15.6 becomes -15. Four
    // thousand million does not fit and stops at the largest int.
    for (const Case& c : {Case{1500, 1.3f, 1950}, Case{12, 1.3f, 15}, Case{100, 0.7f, 70}, Case{3, 0.1f, 0},
                          Case{-12, 1.3f, -15}, Case{7, 1.0f, 7}, Case{2000000000, 2.0f, 2147483647}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(CurrencyMath::WholeProduct(c.amount, c.factor), c.expected);
    }
}

TEST(LevelRewards, ABValuesAdjustACopyOfTheRewards) {
    // The test values are shared by the process and there is no fixture here to clear them, so the
    // test resets them before and after.
    testing_support::TestABValues::Reset();
    Level challengeBoss;
    challengeBoss.hasBoss = true;
    challengeBoss.challengeLevel = ChallengeLevel::ForestFrenzy;
    challengeBoss.currencyRewards = {100, 8};  // shorter than the currencies: lengthened with zeros
    challengeBoss.baseCoinReward = 1500;
    testing_support::TestABValues::Set("RemoveBossGems", true);
    testing_support::TestABValues::Set("ChallengeLevelCoinsMultiplier", 1.3f);
    testing_support::TestABValues::Set("BattleCoinRewardMultiplier", 1.3f);
    // 100 * 1.3 = 130 coins. The 8 gems stay although the level has a boss and RemoveBossGems is
    // on, because a challenge level follows its own switch, set below.
    EXPECT_EQ(challengeBoss.CurrencyRewards(), (std::vector<int>{130, 8, 0}));
    EXPECT_EQ(challengeBoss.ActualBaseCoinReward(), 1950);
    testing_support::TestABValues::Set("RemoveChallengeGems", true);
    EXPECT_EQ(challengeBoss.CurrencyRewards()[1], 0);
    Level campaignBoss;
    campaignBoss.hasBoss = true;
    campaignBoss.currencyRewards = {0, 5, 0};
    EXPECT_EQ(campaignBoss.CurrencyRewards()[1], 0);
    testing_support::TestABValues::Reset();
    EXPECT_EQ(campaignBoss.CurrencyRewards()[1], 5);
    // The adjusted values were a copy: the field still holds what it was given, so resetting the
    // test values brings the gems back.
    EXPECT_EQ(campaignBoss.currencyRewards, (std::vector<int>{0, 5, 0}));
}

}  // namespace
