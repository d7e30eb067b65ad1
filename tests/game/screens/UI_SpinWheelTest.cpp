/*
 * Drives the spin wheel from its buttons and checks what the player gets, sees and has saved. The
 * fixture gives one wedge the whole chance, so the outcome is known in advance. A free spin grants
 * and counts its prize at the press, and the frames stepped afterwards turn the wheel; an ad spin
 * waits until the test calls the ad request's success callback. The last test loads the wheel's
 * own data instead.
 */
#include "tests/support/TestRemoteSettings.h"
#include "game/screens/UI_SpinWheel.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/UI_Image.h"
#include "tests/game/progression/RewardsFixture.h"

namespace {

using testing_support::Samurai;

SpinWheelReward CoinWedge(float chance, std::vector<int> amounts) {
    SpinWheelReward reward;
    reward.ItemID = "Coins";
    reward.Chance = chance;
    reward.RewardType = SpinWheelRewardType::Currency;
    reward.CurrencyType = Currency::Coins;
    reward.CurrencyAmounts = std::move(amounts);
    return reward;
}

SpinWheelReward UnitWedge(float chance, AnimalRarity rarity, int rank) {
    SpinWheelReward reward;
    reward.ItemID = "Unit";
    reward.Chance = chance;
    reward.RewardType = SpinWheelRewardType::Animal;
    reward.AnimalRarity = rarity;
    reward.AnimalRank = rank;
    return reward;
}

class SpinWheelTest : public testing_support::RewardsFixture {
protected:
    UI_SpinWheel* wheel = nullptr;
    engine::GameObject* adButton = nullptr;
    engine::GameObject* freeButton = nullptr;
    std::vector<UI_Image*> ticks;

    void SetUp() override {
        RewardsFixture::SetUp();
        army->SetAnimalUnlocked(Samurai);
        rewards->Initialise();
        engine::GameObject* screen = world.CreateGameObject("SpinWheel");
        // The screen stays inactive until its manager, buttons, ticks and wedges are set, so the
        // activation further down finds a wheel that is fully wired.
        screen->SetActive(false);
        wheel = screen->AddComponent<UI_SpinWheel>();
        wheel->rewardsManager = rewards;
        wheel->wheelTransform = world.CreateGameObject("Wheel");
        adButton = world.CreateGameObject("Ad");
        freeButton = world.CreateGameObject("Free");
        wheel->spinButtonAd = adButton;
        wheel->spinButtonFree = freeButton;
        for (int i = 0; i < 3; ++i) {
            ticks.push_back(world.CreateGameObject("Tick")->AddComponent<UI_Image>());
            wheel->tickImages.emplace_back(ticks.back());
        }
        // Eight wedges of 45 degrees; only the first can win. One second of turn, ending at 1.
        wheel->spinWheelData.assign(8, CoinWedge(0.0f, {10}));
        wheel->spinWheelData[0] = UnitWedge(1.0f, AnimalRarity::Epic, 2);
        // The curve maps seconds to the share of the stop angle: at 0.5 the wheel has gone half
        // way, and the last value has to be 1 for it to end on the wedge.
        wheel->spinCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        screen->SetActive(true);
        StepFrames(1);
    }
};

TEST_F(SpinWheelTest, TheWheelStopsOnThePickedWedge) {
    EXPECT_FLOAT_EQ(wheel->SlotSize(), 45.0f);
    // The stop angle is two full turns less half a wedge, 720 - 22.5 = 697.5, which is the middle
    // of wedge 0. The wheel turns the negative way, hence the minus sign in the last check.
    EXPECT_FLOAT_EQ(wheel->StopAngle(0), 697.5f);
    wheel->ButtonEvent_SpinWheelFree();
    EXPECT_TRUE(wheel->IsSpinning());
    StepFrames(60, 0.02f);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), -697.5f);
}

TEST_F(SpinWheelTest, ThePrizeIsSavedWithTheCountWhenTheSpinStarts) {
    wheel->ButtonEvent_SpinWheelFree();
    // No frame is stepped after the press, so the count and the unit read back can only come from
    // the press itself. The unit's 2 is the rank of wedge 0.
    ASSERT_TRUE(wheel->IsSpinning());
    // The game is closed mid-spin: what the device holds already has both.
    OpenStore();
    EXPECT_EQ(save->GetInt(SavedValueName::SpinWheelSpinsToday), 1);
    army->Initialise();
    EXPECT_EQ(Units(Samurai), (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(SpinWheelTest, TheFreeSpinComesFirstThenAdSpinsUntilTheDaysCountIsUsed) {
    EXPECT_TRUE(freeButton->ActiveSelf());
    EXPECT_FALSE(adButton->ActiveSelf());
    wheel->ButtonEvent_SpinWheelFree();
    EXPECT_TRUE(save->GetBool(SavedValueName::HasSeenSpinWheelFTUE));
    StepFrames(60);
    EXPECT_FALSE(freeButton->ActiveSelf());
    EXPECT_TRUE(adButton->ActiveSelf());
    EXPECT_EQ(ticks[0]->sprite, wheel->tickedIcon);
    EXPECT_EQ(ticks[1]->sprite, wheel->untickedIcon);
    const engine::DateTime refresh = rewards->SpinWheelRefreshTime();
    EXPECT_NEAR(rewards->GetTimeRemainingSpinWheel(), 24 * 3600, 2);

    for (int spin = 2; spin <= 3; ++spin) {
        Advance(engine::TimeSpan::FromHours(1));
        wheel->ButtonEvent_SpinWheel();
        // Spin 2 makes the first request and spin 3 the second, as the free spin asks for no ad.
        // Calling onSuccess plays the part of a watched ad; until then the count still reads 1,
        // then 2.
        ASSERT_EQ(AdManager::RewardedRequests().size(), static_cast<std::size_t>(spin - 1));
        EXPECT_EQ(AdManager::RewardedRequests().back().placement, "SpinWheel");
        EXPECT_EQ(rewards->SpinWheelSpins(), spin - 1) << "nothing before the ad's reward";
        AdManager::RewardedRequests().back().onSuccess();
        StepFrames(60);
    }
    EXPECT_EQ(rewards->SpinWheelRefreshTime(), refresh) << "only the day's first spin sets the refresh time";
    EXPECT_FALSE(rewards->CanSpinWheel());
    EXPECT_FALSE(adButton->ActiveSelf());
    wheel->ButtonEvent_SpinWheel();
    EXPECT_EQ(AdManager::RewardedRequests().size(), 2u) << "no spin left, no ad";

    Advance(engine::TimeSpan());  // the clock as the spins left it
    PanelManager::EnablePanel(PanelID::SpinWheel);
    StepFrames(1);
    // The refresh time lies 24 hours after the first spin and the loop moved the clock on by two,
    // which leaves 22.
    EXPECT_EQ(wheel->remainingTimeText, "22:00:00");
    // The main menu restarts the count once the refresh time has passed.
    Advance(engine::TimeSpan::FromHours(22));
    EXPECT_EQ(rewards->GetTimeRemainingSpinWheel(), 0);
    // The test resets the count in the menu's place. The ad button is then expected although the
    // count is 0, the value at which the first day showed the free one.
    rewards->SetSpinsWheelSpins(0);
    wheel->RefreshDisplay();
    EXPECT_TRUE(adButton->ActiveSelf());
    EXPECT_EQ(ticks[0]->sprite, wheel->untickedIcon);
}

TEST_F(SpinWheelTest, UnitRanksAreClampedAndCoinAmountsFollowTheStoreStage) {
    struct Case {
        int rank;
        int given;
    };
    // Ranks are held to 1 through 10: 0 becomes 1, 12 becomes 10 and 3 passes unchanged.
    for (const Case& c : {Case{0, 1}, Case{12, 10}, Case{3, 3}}) {
        SCOPED_TRACE(c.rank);
        const RewardsManager::SpinWheelPrize prize = rewards->GrantSpinWheelReward(UnitWedge(1.0f, AnimalRarity::Epic, c.rank));
        EXPECT_EQ(prize.unitId, Samurai);
        EXPECT_EQ(prize.rank, c.given);
    }
    store->StoreAdCoinIncreaseStages = {{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}};
    store->context.numberOfCardsBought = [] { return 5; };  // past all five stages
    testing_support::TestABValues::Set("SpinWheelCoinsMultiplier", 1.5f);
    // All five stages are passed but the wedge lists three amounts, so the last one counts: 400 x
    // 1.5 = 600.
    rewards->GetSpinWheelReward(CoinWedge(1.0f, {100, 200, 400}));
    EXPECT_EQ(Balance(Currency::Coins), 600);
    ASSERT_NE(PopupManager::ActivePopup(), nullptr);
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::GenericReward);
}

TEST_F(SpinWheelTest, WedgesShowStarsOrAShieldForHighRanks) {
    SpinWheelWedge* wedge = world.CreateGameObject("Wedge")->AddComponent<SpinWheelWedge>();
    wedge->Initialise(UnitWedge(1.0f, AnimalRarity::Legendary, 3), 0);
    EXPECT_EQ(wedge->nameText, "Legendary");
    EXPECT_FALSE(wedge->nameTextShown);
    EXPECT_EQ(wedge->starsShown, 3);
    EXPECT_FALSE(wedge->starShieldShown);
    // The same wedge object is filled again, so Initialise has to replace what it showed before:
    // rank 7 brings up a shield with the number where rank 3 had three stars.
    wedge->Initialise(UnitWedge(1.0f, AnimalRarity::Epic, 7), 0);
    EXPECT_TRUE(wedge->starShieldShown);
    EXPECT_EQ(wedge->starShieldText, "7");
    wedge->Initialise(CoinWedge(1.0f, {250}), 250);
    EXPECT_EQ(wedge->nameText, "250");
    EXPECT_TRUE(wedge->nameTextShown);
    EXPECT_FALSE(wedge->starsParentShown);
}

TEST(SpinWheelData, TheShippedWheelLoadsWithAWinnableWedge) {
    engine::World world;
    UI_SpinWheel* wheel = world.CreateGameObject("SpinWheel")->AddComponent<UI_SpinWheel>();
    wheel->LoadData();
    ASSERT_FALSE(wheel->spinWheelData.empty());
    float total = 0.0f;
    for (const SpinWheelReward& wedge : wheel->spinWheelData) total += wedge.Chance;
    // With a total of 0 no wedge could be picked. The curve needs more than one key to move at
    // all, and a last value other than 1 would stop the wheel away from the chosen wedge.
    EXPECT_GT(total, 0.0f);
    EXPECT_GT(wheel->spinCurve.Length(), 1);
    EXPECT_FLOAT_EQ(wheel->spinCurve.Evaluate(wheel->spinCurve.Keys().back().time), 1.0f);
}

}  // namespace
