/*
 * Drives the rewards manager through chest timers, chest opening, the idle chest, ticket rewards,
 * kill coins and the reward popup, and checks what is paid, stored, logged and reported to
 * missions and analytics. Time moves by Advance, so the expected values are plain sums of waits
 * and rates. Saved values that a start must see are written before Initialise or Restart. Restart
 * plays a later run over the same stored data, so what still holds after it must have been saved.
 * Odds or counts that leave one possible unit make the random draws certain.
 */
#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestRemoteSettings.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "tests/game/progression/RewardsFixture.h"

namespace {

using testing_support::Caveman;
using testing_support::Komodo;
using testing_support::Samurai;
using testing_support::Tank;

class RewardsChestsTest : public testing_support::RewardsFixture {
protected:
    // rfind with start position 0 can match only at the beginning of the text, so this is a
    // starts-with test. A caller may give the bare event name or the name with its values; with no
    // event recorded the answer is false.
    bool Recorded(const std::string& prefix) const {
        return std::any_of(AnalyticsManager::recordedEvents.begin(), AnalyticsManager::recordedEvents.end(),
                           [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    }
};

// ---------------------------------------------------------------- chest timers

TEST_F(RewardsChestsTest, ASavedEndTimeIsReadOnlyWhileAChestOfThatTypeIsHeld) {
    save->SetString(SavedValueName::BasicChestEndTime, RewardTimes::Write(Now().AddHours(2)));
    save->SetString(SavedValueName::EpicChestEndTime, RewardTimes::Write(Now().AddHours(2)));
    // Adding 1 minus the present count brings the holding to exactly one, whatever it was: 1 - 0
    // adds one, 1 - 3 takes two away.
    inventory->AddToChests(1 - inventory->GetAmountOfChests(ChestTypes::BasicChest), ChestTypes::BasicChest);  // a basic chest is held, no epic one
    rewards->Initialise();
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::BasicChest), 7200);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::EpicChest), 0);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::Kingdom), 0);
}

TEST_F(RewardsChestsTest, TimersRunForTheWaitAndAVipHolderWaitsLess) {
    rewards->Initialise();
    rewards->StartNewChest(ChestTypes::EpicChest);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::EpicChest), 8 * 3600);
    rewards->SubtractTimeFromChest(ChestTypes::EpicChest);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::EpicChest), 7 * 3600);
    // 7 hours less 6.5 leave half an hour, 1800 seconds. The further hour passes the end by 30
    // minutes, where a plain difference would give -1800.
    Advance(engine::TimeSpan::FromHours(6.5));
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::EpicChest), 1800);
    Advance(engine::TimeSpan::FromHours(1));
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::EpicChest), 0) << "never below 0";

    MakeVipHolder();
    // VIP is held before this timer starts, so it starts at half the basic wait: 10800 / 2 = 5400
    // seconds.
    rewards->StartNewChest(ChestTypes::BasicChest);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::BasicChest), 3 * 3600 / 2);
    // The end time is stored, as local time text.
    inventory->AddToChests(1 - inventory->GetAmountOfChests(ChestTypes::BasicChest), ChestTypes::BasicChest);
    // A saved end time counts only while a chest of its type is held, hence the basic chest added
    // just before. No time passes, so the same 5400 seconds must come back from the stored text.
    Restart();
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::BasicChest), 3 * 3600 / 2);
    rewards->SkipChestTimer(ChestTypes::BasicChest);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::BasicChest), 0);
}

TEST_F(RewardsChestsTest, BuyingVipShortensRunningTimersAndMakesTheRewardDueAtOnce) {
    rewards->Initialise();
    rewards->StartNewChest(ChestTypes::BasicChest);
    rewards->StartNewChest(ChestTypes::EpicChest);
    // Puts the next VIP reward 24 hours away, so that finding it due further down can only be the
    // work of the purchase.
    rewards->ResetSubscriptionTimer(24);
    EXPECT_FALSE(rewards->TimeToGetPremiumRewards());
    MakeVipHolder();
    // Both timers started at the full wait, as VIP was not yet held. The purchase cuts 3 hours to
    // 1.5 and 8 hours to 4.
    rewards->StartSubscription();
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::BasicChest), 3 * 3600 / 2);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::EpicChest), 4 * 3600);
    EXPECT_TRUE(rewards->TimeToGetPremiumRewards());

    int saves = 0;
    // Counting starts here and stops right after the claim, so saves made during the set-up stay
    // out. The handler refers to a local counter and must be gone before the test returns.
    const ISaveManager::HandlerId counting = save->AddOnSaved([&saves] { ++saves; });
    rewards->CollectVIPRewards();
    save->RemoveOnSaved(counting);
    EXPECT_EQ(saves, 1) << "the coins, the gems and the next reward time go out in one save";
    EXPECT_EQ(Balance(Currency::Coins), store->coinsForVIP);
    EXPECT_EQ(Balance(Currency::Gems), store->gemsForVIP);
    EXPECT_FALSE(rewards->TimeToGetPremiumRewards());
    Restart();  // the next reward time was saved with the claim
    // The claim set the next reward 24 hours ahead: 23.9 hours fall just short of it, and 0.2 more
    // make 24.1.
    Advance(engine::TimeSpan::FromHours(23.9));
    EXPECT_FALSE(rewards->TimeToGetPremiumRewards());
    Advance(engine::TimeSpan::FromHours(0.2));
    EXPECT_TRUE(rewards->TimeToGetPremiumRewards());
}

TEST_F(RewardsChestsTest, AnUnsetVipTimeIsDue) {
    rewards->Initialise();
    // There are two ways to have no usable time: nothing stored on a fresh start, and text that
    // cannot be parsed. Both count as due.
    EXPECT_TRUE(rewards->TimeToGetPremiumRewards());
    save->SetString(SavedValueName::NextVIPRewardTime, "not a time");
    save->Save();
    Restart();
    EXPECT_TRUE(rewards->TimeToGetPremiumRewards());
}

// ---------------------------------------------------------------- opening

TEST_F(RewardsChestsTest, AChestToBeRemovedGivesNothingWhenNoneIsHeld) {
    rewards->Initialise();
    // -1 means that no unit was given. The call ends in a logged error without mission progress,
    // and the first-unit flag stays unset, so a refused opening does not use up the first default
    // unit.
    EXPECT_EQ(rewards->OpenChest(ChestTypes::BasicChest, true), -1);
    EXPECT_EQ(missions->CallCount("AddToMissionProgress OpenChests 1 saved"), 0);
    EXPECT_FALSE(save->GetBool(SavedValueName::HasReceivedFtueChestUnit));
    EXPECT_FALSE(Errors().empty());
}

TEST_F(RewardsChestsTest, OpeningTakesTheChestRestartsTheTimerAndCountsTheMission) {
    rewards->Initialise();
    // Two chests are held so that one remains after the opening; the remaining one is the reason
    // the timer runs again.
    inventory->AddToChests(2 - inventory->GetAmountOfChests(ChestTypes::BasicChest), ChestTypes::BasicChest);
    // The first basic chest ever gives the first default reward unit.
    EXPECT_EQ(rewards->OpenChest(ChestTypes::BasicChest, true), Caveman);
    EXPECT_TRUE(save->GetBool(SavedValueName::HasReceivedFtueChestUnit));
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 1);
    EXPECT_EQ(rewards->GetTimeRemaining(ChestTypes::BasicChest), 3 * 3600) << "a chest remains, so its timer runs";
    EXPECT_EQ(missions->CallCount("AddToMissionProgress OpenChests 1 saved"), 1);
    EXPECT_TRUE(Recorded("AddToBasicChestsOpened 1"));
    EXPECT_EQ(rewards->GetLastChestOpened().animals, (std::vector<int>{Caveman}));
    // Opening without removing leaves the count alone.
    army->SetAnimalUnlocked(Komodo);
    rewards->OpenChest(ChestTypes::BasicChest, false);
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 1);
}

TEST_F(RewardsChestsTest, AnEpicChestTakesOnlyAnEpicUnitFromTheQueue) {
    levels->SetCurrentCampaignLevelIndex(100);
    rewards->Initialise();
    // Marks the first default unit as already given, so that the basic chest opened near the end
    // takes its unit from the queue.
    save->SetBool(SavedValueName::HasReceivedFtueChestUnit, true);
    rewards->UnlockAnimal(Komodo);  // Normal
    army->SetAnimalUnlocked(Samurai);
    // All the weight lies on the middle rarity, which yields Samurai here, so the random draw has
    // a known result. The queued Komodo is passed over and keeps its place.
    rewards->epicChestOdds = {0, 100, 0};
    EXPECT_EQ(rewards->OpenChest(ChestTypes::EpicChest, false), Samurai) << "drawn at random";
    EXPECT_EQ(rewards->UnlockQueue(), (std::vector<int>{Komodo}));
    // Samurai now waits behind Komodo, and the epic chest takes it past the front entry. The
    // returned id alone would not prove this, as a random draw gives Samurai too; the queue left
    // with just Komodo does.
    rewards->UnlockAnimal(Samurai);
    EXPECT_EQ(rewards->OpenChest(ChestTypes::EpicChest, false), Samurai);
    EXPECT_EQ(rewards->UnlockQueue(), (std::vector<int>{Komodo}));
    EXPECT_EQ(rewards->OpenChest(ChestTypes::BasicChest, false), Komodo);
    Restart();
    EXPECT_TRUE(rewards->UnlockQueue().empty());
}

TEST_F(RewardsChestsTest, StoreChestsDrawByRarityCounts) {
    rewards->Initialise();
    // The counts run by rarity: none of the first, two of the second and one of the third give
    // three ids in that order. The closing 2 is the rank noted with the last opened chest.
    const std::vector<int> ids = rewards->OpenStoreChest(std::vector<int>{0, 2, 1}, ChestTypes::Kingdom, 2);
    EXPECT_EQ(ids, (std::vector<int>{Samurai, Samurai, Tank}));
    EXPECT_EQ(rewards->GetLastChestOpened().type, ChestTypes::Kingdom);
    EXPECT_EQ(rewards->GetLastChestOpened().rank, 2);
}

// ---------------------------------------------------------------- idle chest

class IdleChestTest : public RewardsChestsTest {
protected:
    // The numbers suit reckoning by hand: 60 coins and 6 gems an hour with room for 2 hours, so
    // full coffers hold 120 coins and 12 gems. Each section of 10 levels adds 60 coins an hour and
    // no gems. Initialise is left to the tests, which may change a field or the levels first.
    void SetUp() override {
        RewardsChestsTest::SetUp();
        rewards->baseIdleCoinAmount = 60;  // a coin a minute
        rewards->coinIdleSectionIncrease = 60;
        rewards->baseIdleGemAmount = 6;
        rewards->gemIdleSectionIncrease = 0;
        rewards->levelIncrement = 10;
        rewards->idleChestCapacity = 2;
        levels->SetCurrentCampaignLevelIndex(0);
    }
};

TEST_F(IdleChestTest, FillsByWholeMinutesAndDropsThePartMinute) {
    rewards->Initialise();  // 10:00:30: the tick is 10:00:00
    EXPECT_EQ(rewards->LastIdleIncrement().Minute(), 0);
    // Ticks are cut to the whole minute. Only 100 seconds pass, but 10:02 is two minutes after the
    // 10:00 tick, so 2 coins are due. Gems come to 2 x 0.1 = 0.2, which is cut to 0.
    Advance(engine::TimeSpan(0, 1, 40));  // 10:02:10
    rewards->UpdateIdleChest();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 2);
    EXPECT_EQ(rewards->CurrentIdleGemCoffiers(), 0) << "a tenth of a gem a minute is not yet whole";
    Advance(engine::TimeSpan(0, 0, 40));  // 10:02:50, the same minute
    rewards->UpdateIdleChest();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 2);
    // A later run finds the coffers and the tick as they were saved.
    Restart();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 2);
    EXPECT_EQ(rewards->LastIdleIncrement().Minute(), 2);
}

TEST_F(IdleChestTest, ReturningAfterTheCapacityFindsTheCoffersFull) {
    rewards->Initialise();
    // Of the 5 hours away only the 2 of the capacity count, so 2 x 60 coins and 2 x 6 gems are
    // found instead of 300 and 30.
    Advance(engine::TimeSpan::FromHours(5));
    Restart();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 120);
    EXPECT_EQ(rewards->CurrentIdleGemCoffiers(), 12);
    EXPECT_TRUE(rewards->IdleChestAtCapacity());
    EXPECT_FLOAT_EQ(rewards->IdleProgress(), 1.0f);
    // The time is counted from the whole-minute tick. The clock stands 30 seconds past it, so 7200
    // - 30 = 7170 is given even with full coffers.
    EXPECT_EQ(rewards->GetIdleTimeRemaining(), 2 * 3600 - 30);
    // An unreadable last tick counts from the minimum date: full at once.
    rewards->ClaimIdleChest(false);
    // The claim just made emptied the coffers, so a full chest after the restart can come only
    // from the unreadable tick.
    save->SetString(SavedValueName::PreviousIdleTimer, "garbage");
    save->Save();
    Restart();
    EXPECT_TRUE(rewards->IdleChestAtCapacity());
}

TEST_F(IdleChestTest, ASectionOfLevelsRaisesTheRates) {
    struct Case {
        std::string name;
        int levelIncrement;
        int levelIndex;
        int coinRate;
    };
    // The rate is the base plus section x increase. 25 / 10 is section 2 in whole numbers, so 60 +
    // 2 x 60 = 180. With -1 the level index itself is the number of sections taken off: 60 - 1 x
    // 60 = 0.
    for (const Case& c : {Case{"level 25 is section 2", 10, 25, 180}, Case{"0 keeps the base rate", 0, 25, 60},
                          Case{"-1 lowers the rate with the level", -1, 1, 0},
                          Case{"another negative value uses the built-in sections", -4, 25, 180}}) {
        SCOPED_TRACE(c.name);
        rewards->levelIncrement = c.levelIncrement;
        // The current index has to point into the campaign, so index 25 needs 26 levels, numbered
        // 0 to 25.
        std::vector<Level> campaign(static_cast<std::size_t>(c.levelIndex + 1));
        for (int i = 0; i <= c.levelIndex; ++i) campaign[static_cast<std::size_t>(i)].levelIndex = i;
        levels->SetLevels(campaign);
        levels->SetCurrentCampaignLevelIndex(c.levelIndex);
        rewards->UpdateIdleChestRates();
        EXPECT_EQ(rewards->CurrentIdleCoinRate(), c.coinRate);
    }
}

TEST_F(IdleChestTest, RatesBelowZeroHoldNothing) {
    rewards->levelIncrement = -1;
    std::vector<Level> campaign(6);
    for (int i = 0; i < 6; ++i) campaign[static_cast<std::size_t>(i)].levelIndex = i;
    levels->SetLevels(campaign);
    levels->SetCurrentCampaignLevelIndex(5);  // 60 - 60 x 5: the rate is negative
    rewards->Initialise();
    // An hour at -240 would leave -240 coins. The coffers stop at 0 while the rate itself stays
    // negative, and the progress reads 0 instead of a negative share.
    Advance(engine::TimeSpan::FromHours(1));
    rewards->UpdateIdleChest();
    EXPECT_LT(rewards->CurrentIdleCoinRate(), 0);
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 0);
    EXPECT_FLOAT_EQ(rewards->IdleProgress(), 0.0f);
}

TEST_F(IdleChestTest, AClockSetBackShrinksTheCoffers) {
    rewards->Initialise();
    Advance(engine::TimeSpan::FromMinutes(30));
    rewards->UpdateIdleChest();
    ASSERT_EQ(rewards->CurrentIdleCoinCoffiers(), 30);
    // Elapsed minutes are signed: -10 turns 30 coins into 20. Going back 3 hours more would make
    // 20 - 180 = -160, which is held at 0.
    Advance(engine::TimeSpan::FromMinutes(-10));
    rewards->UpdateIdleChest();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 20);
    Advance(engine::TimeSpan::FromHours(-3));
    rewards->UpdateIdleChest();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 0);
}

TEST_F(IdleChestTest, ClaimPaysTriplesCoinsOnlyAndEmptiesTheCoffersInTheSameSave) {
    rewards->Initialise();
    rewards->ClaimIdleChest(true);
    EXPECT_EQ(Balance(Currency::Coins), 0);
    EXPECT_FALSE(Recorded("idleClaimed")) << "an empty chest claims nothing";

    // The 3 hours are cut to the 2 of the capacity, so 120 coins and 12 gems wait. Tripling makes
    // 360 coins and leaves the gems at 12.
    Advance(engine::TimeSpan::FromHours(3));
    rewards->UpdateIdleChest();
    // What the device holds after the claim's first save: the coins, the gems and the emptied coffers all
    // at once, so a kill after it neither loses a payment nor pays a coffer again.
    std::vector<int> firstSave;
    const ISaveManager::HandlerId watching = save->AddOnSaved([&] {
        // Later saves reach this handler too. Only the first is kept, since a kill could come
        // straight after it.
        if (!firstSave.empty()) return;
        // A second SaveManager over the stored preferences reads what was written out, not what
        // the running game holds in memory. The values are read in the order coins, gems, coin
        // coffers, gem coffers.
        SaveManager device(std::make_shared<engine::InMemoryPreferences>(disk), [] { return std::string("guid"); });
        for (SavedValueName name : {SavedValueName::Coins, SavedValueName::Gems, SavedValueName::CurrentCoinCoffiers,
                                    SavedValueName::CurrentGemCoffiers}) {
            firstSave.push_back(device.GetInt(name));
        }
    });
    rewards->ClaimIdleChest(true);
    save->RemoveOnSaved(watching);
    EXPECT_EQ(firstSave, (std::vector<int>{360, 12, 0, 0}));
    EXPECT_EQ(Balance(Currency::Coins), 360);
    EXPECT_EQ(Balance(Currency::Gems), 12);
    EXPECT_EQ(missions->CallCount("AddToMissionProgress CoinsFromIdle 360 saved"), 1);
    EXPECT_TRUE(Recorded(R"(idleClaimed REWARD {"Coins":"Currency:GRIND:360","Gems":"Currency:PREMIUM:12"} )"
                         R"({"idlePercentageFull":3.0})"));
    EXPECT_EQ(audio->Played().back(), "UI_MMChestCollect");
    Restart();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 0);
    EXPECT_EQ(rewards->CurrentIdleGemCoffiers(), 0);
}

TEST_F(IdleChestTest, DebugFillNeedsDeveloperStatus) {
    rewards->Initialise();
    rewards->DebugFillIdleChest();
    EXPECT_EQ(rewards->CurrentIdleCoinCoffiers(), 0);
    // The first call changed nothing because developer status was not granted; with the guard
    // answering true, the same call fills the chest.
    rewards->developerStatusGuard = [] { return true; };
    rewards->DebugFillIdleChest();
    EXPECT_TRUE(rewards->IdleChestAtCapacity());
}

// ---------------------------------------------------------------- tickets

TEST_F(RewardsChestsTest, TicketRewardsPayInOrderAndCountEachClaim) {
    rewards->Initialise();
    rewards->ticketRewardItems = {
        TicketRewardItem{.ticketUnlockThreshold = 30, .reward = RewardTypes::Currency, .currencyType = Currency::Gems,
                         .currencyAmount = 7},
        TicketRewardItem{.ticketUnlockThreshold = 60, .reward = RewardTypes::Chest, .chestType = ChestTypes::EpicChest},
        TicketRewardItem{.ticketUnlockThreshold = 90, .reward = RewardTypes::Card}};
    // The next reward is asked for anew before each claim because claiming moves it on: gems, then
    // the chest, then the card, then null.
    rewards->ClaimTicketReward(rewards->GetNextTicketReward());
    EXPECT_EQ(Balance(Currency::Gems), 7);
    rewards->ClaimTicketReward(rewards->GetNextTicketReward());
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::EpicChest), 1);
    const int armyBefore = army->ArmySize();
    rewards->ClaimTicketReward(rewards->GetNextTicketReward());
    EXPECT_EQ(army->ArmySize(), armyBefore + 1);
    EXPECT_EQ(rewards->GetNextTicketReward(), nullptr) << "after the day's last reward";
    Restart();
    EXPECT_EQ(save->GetInt(SavedValueName::MissionRewardsClaimed), 3);

    // A null reward logs an error and still raises the count, from the 3 found after the restart
    // to 4.
    rewards->ClaimTicketReward(nullptr);
    EXPECT_EQ(save->GetInt(SavedValueName::MissionRewardsClaimed), 4);
    const std::vector<std::string> errors = Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "[RewardsManager] Attempted to claim null mission reward."),
              errors.end());
}

TEST_F(RewardsChestsTest, ATicketCardPackJoinsTheArmyAndOpensThePackScreen) {
    rewards->Initialise();
    army->SetAnimalUnlocked(Samurai);
    CardPackInfo superPack;
    superPack.type = CardPackTypes::Super;
    superPack.cardsRecieved = 2;
    superPack.rarityOdds = {0, 100, 0};
    superPack.chanceForRankTwo = 100.0f;
    // The ticket names only a pack type, and the cards follow the store's pack of that type, so
    // the pack is listed before the claim. Its odds and its rank chance of 100 make both cards
    // Samurai of rank 2.
    store->cardPacks = {superPack};
    const TicketRewardItem pack{.reward = RewardTypes::CardPack, .cardPackType = CardPackTypes::Super};
    rewards->ClaimTicketReward(&pack);
    EXPECT_EQ(Units(Samurai), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(PanelManager::Calls().back(), "EnablePanel OpeningPack");
}

// ---------------------------------------------------------------- kill coins

TEST_F(RewardsChestsTest, KillCoinsOfALevelSumEveryTemplateUnit) {
    // Units worth 10 coins each; the second comes two to a squad.
    UnitData single = Entry(Caveman, Animals::Caveman, AnimalRarity::Normal);
    single.animal.unit.baseCurrencyReward = 10;
    UnitData pair = Entry(Komodo, Animals::Komodo, AnimalRarity::Normal);
    pair.animal.unit.baseCurrencyReward = 10;
    pair.animal.unitCount = 2;
    auto* coinCatalogue = world.CreateGameObject("CoinCatalogue")->AddComponent<AnimalsContainer>();
    coinCatalogue->SetCatalogue({single, pair}, {Caveman});
    coinCatalogue->Initialise();
    Level level;
    level.levelUnits = {UnitLoccationContainer(Caveman, -1, 1, {}, {}, GridType::Enemy, false),
                        UnitLoccationContainer(Komodo, -1, 3, {}, {}, GridType::Enemy, false)};
    // Rank 3 pays double: 10 + 2 x 20.
    EXPECT_EQ(RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(&level, false, coinCatalogue), 50);
    // The multiplier applies to each unit's coins: 10 x 1.3 = 13 and 20 x 1.3 = 26, together 13 +
    // 52 = 65.
    testing_support::TestABValues::Set("BattleCoinRewardMultiplier", 1.3f);
    EXPECT_EQ(RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(&level, true, coinCatalogue), 13 + 2 * 26);
    // A boss level pays the boss reward for every template unit; 1500 x 1.3 is exactly 1950.
    level.hasBoss = true;
    // Rank and base reward no longer matter with a boss: one Caveman and a squad of two Komodos
    // make three units at 1950 each, 5850 in all.
    EXPECT_EQ(RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(&level, true, coinCatalogue), 3 * 1950);
    EXPECT_EQ(RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(nullptr, true, coinCatalogue), 0);
    // The multiplier is set through static calls and would outlive this test. A failed EXPECT does
    // not end the test, so the reset is reached even then.
    testing_support::TestABValues::Reset();
}

// ---------------------------------------------------------------- popup

TEST_F(RewardsChestsTest, RewardPopupShowsTheRewardsImage) {
    // Two images have the indices 0 and 1, so the 3 asked for is cut to 1.
    rewards->rewardSprites = {"Coins", "Gems"};
    rewards->ShowRewardsPopup(LevelRewards::EpicChest, 3);
    ASSERT_NE(PopupManager::ActivePopup(), nullptr);
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::GenericReward);
    EXPECT_EQ(PopupManager::ActivePopup()->popupImage, "Gems") << "the index is clamped to the images";
    // The first popup is still active, so the second one waits, and the queue holds one entry.
    rewards->ShowRewardsPopup(LevelRewards::Coins, 3);
    EXPECT_EQ(PopupManager::Queue().size(), 1u) << "duplicates are allowed";
}

}  // namespace
