/*
 * Checks how the rewards manager prices, deals, records and rerolls cards, and how its lucky boost
 * fills up. SetUp fixes a simple price curve and four unit unlocks; each test then calls
 * Initialise before using the manager. What a card gives depends on the campaign level, the unlock
 * queue, the odds and the ban list, so the tests set these first. Restart reads the store from
 * disk again, which separates saved state from state held in memory.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/progression/RewardsFixture.h"

namespace {

using testing_support::Caveman;
using testing_support::Cobra;
using testing_support::Komodo;
using testing_support::Samurai;
using testing_support::Tank;

class RewardsCardsTest : public testing_support::RewardsFixture {
protected:
    // The base SetUp must run first, because it points the catalogue at this army and initialises
    // the army before units are unlocked in it.
    void SetUp() override {
        RewardsFixture::SetUp();
        rewards->cardCost.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        rewards->cardCost.initialCost = 100;
        rewards->cardCost.finalCost = 300;
        // With 100 to 300 spread over 4 purchases on a straight line, each card adds 50.
        rewards->cardCost.purchasesToReachFinal = 4;
        rewards->cardCost.purchaseMultiplier = 1;
        // Four unlocks: the starting unit at level 0, then levels 2, 3 and 10.
        catalogue->SetAnimalUnlocks({{0, Caveman}, {2, Samurai}, {3, Komodo}, {10, Tank}});
        for (int id : {Caveman, Samurai, Komodo, Tank}) army->SetAnimalUnlocked(id);
    }
    // Each call moves the deck on, so the order of the result is the order of dealing.
    std::vector<int> Deal(int cards) {
        std::vector<int> dealt;
        for (int i = 0; i < cards; ++i) dealt.push_back(rewards->GetAnimalFromCardDeck());
        return dealt;
    }
};

TEST_F(RewardsCardsTest, FirstRunDrawsTheLuckyBoostUnitsAndPricesTheFirstCard) {
    rewards->Initialise();
    EXPECT_EQ(rewards->CurrentCostForCard(), 100);
    EXPECT_EQ(catalogue->GetAnimalRarity(rewards->LuckyBoostNormal()), AnimalRarity::Normal);
    EXPECT_EQ(catalogue->GetAnimalRarity(rewards->LuckyBoostEpic()), AnimalRarity::Epic);
    EXPECT_EQ(catalogue->GetAnimalRarity(rewards->LuckyBoostLegendary()), AnimalRarity::Legendary);
    // The drawn unit is also stored, not only held by the manager.
    EXPECT_EQ(save->GetInt(SavedValueName::LuckyBoostEpic), rewards->LuckyBoostEpic());
}

TEST_F(RewardsCardsTest, BuyingACardSavesTheCountAndRaisesThePrice) {
    rewards->Initialise();
    rewards->BuyCard();
    // One of four purchases reads the curve at 0.25: 100 + 0.25 x 200 = 150.
    EXPECT_EQ(rewards->CurrentCostForCard(), 150);
    Restart();
    EXPECT_EQ(rewards->NumberOfCardsBought(), 1);
    EXPECT_EQ(rewards->CurrentCostForCard(), 150);
    EXPECT_NE(std::find(AnalyticsManager::recordedEvents.begin(), AnalyticsManager::recordedEvents.end(),
                        "AddToTotalCardsBought 1"),
              AnalyticsManager::recordedEvents.end());
}

TEST_F(RewardsCardsTest, DeckDealsTheNewestUnlockFirstThenWalksBack) {
    rewards->Initialise();
    levels->SetCurrentCampaignLevelIndex(0);
    EXPECT_EQ(Deal(3), (std::vector<int>{Caveman, Caveman, Caveman})) << "only the starting unit is reached";
    // Puts the walk back to its start; otherwise the three cards just dealt would count toward the
    // next position.
    rewards->ClearCardsBoughtSinceLastUnlock();
    levels->SetCurrentCampaignLevelIndex(5);  // entries at 0, 2 and 3 are below it
    // Two full rounds of three and the start of another. Tank is unlocked in the army but its
    // entry is at level 10, so it is not dealt at level 5.
    EXPECT_EQ(Deal(7), (std::vector<int>{Komodo, Samurai, Caveman, Komodo, Samurai, Caveman, Komodo}));
    // A unit unlock restarts the walk at the newest unit.
    rewards->UnlockAnimal(Komodo);
    rewards->ClearCardsBoughtSinceLastUnlock();
    EXPECT_EQ(rewards->GetAnimalFromCardDeck(), Komodo);
    EXPECT_EQ(rewards->ShowAnimalUnlock(), Komodo);
    // An unlock is handed out for showing once; with none left the answer is -1.
    EXPECT_EQ(rewards->ShowAnimalUnlock(), -1);
}

TEST_F(RewardsCardsTest, FromLevelIndexOneHundredUnlocksQueueForTheDeck) {
    rewards->Initialise();
    // 99 and 100 are the two sides of the limit: the same unlock leaves the queue empty at the
    // first and joins it at the second.
    levels->SetCurrentCampaignLevelIndex(99);
    rewards->UnlockAnimal(Tank);
    EXPECT_TRUE(rewards->UnlockQueue().empty());
    levels->SetCurrentCampaignLevelIndex(100);
    rewards->UnlockAnimal(Tank);
    rewards->UnlockAnimal(Samurai);
    Restart();  // the queue is saved with the unlock
    EXPECT_EQ(rewards->UnlockQueue(), (std::vector<int>{Tank, Samurai}));
    // Queued units are dealt in the order they were unlocked, and dealing removes them.
    EXPECT_EQ(rewards->GetAnimalFromCardDeck(), Tank);
    EXPECT_EQ(rewards->GetAnimalFromCardDeck(), Samurai);
    // Shows that the removals were saved too, since the queue would otherwise come back from disk.
    Restart();
    EXPECT_TRUE(rewards->UnlockQueue().empty());
    // An empty queue draws an unlocked unit of the rarity drawn from the card odds.
    rewards->cardBuyingOdds = {0, 100, 0};
    // The odds allow only Epic, and Samurai is the one Epic unit among the four unlocked.
    EXPECT_EQ(rewards->GetAnimalFromCardDeck(), Samurai);
}

TEST_F(RewardsCardsTest, UnlockedUnitsWithOffsetAndTheStoreUnitPool) {
    rewards->Initialise();
    levels->SetCurrentCampaignLevelIndex(3);  // entries at 0 and 2 are reached
    std::vector<int> ids;
    for (const UnitData* unit : rewards->GetUnlockedAnimalsWithOffset(1)) ids.push_back(unit->id);
    // The offset of 1 adds Komodo, the next entry after the two reached. An offset past the end of
    // the list gives all four.
    EXPECT_EQ(ids, (std::vector<int>{Caveman, Samurai, Komodo}));
    EXPECT_EQ(rewards->GetUnlockedAnimalsWithOffset(50).size(), 4u);
    // The pool of a rarity never gives a unit of another rarity, nor a totem.
    for (int i = 0; i < 20; ++i) {
        // Repeated because the pool draws at random.
        EXPECT_EQ(catalogue->GetAnimalRarity(rewards->GetIapPoolUnit(AnimalRarity::Epic)), AnimalRarity::Epic);
        EXPECT_NE(rewards->GetIapPoolUnit(), testing_support::Totem);
    }
    // Avoiding the only Legendary unit empties that pool: the rarity's default unit stands in.
    const std::vector<int> avoid{Tank};
    EXPECT_EQ(rewards->GetIapPoolUnit(AnimalRarity::Legendary, &avoid), Tank);
}

TEST_F(RewardsCardsTest, PacksAreRecordedAndTheHistoryIncludesTheLastChest) {
    rewards->Initialise();
    // Odds of 100 for Legendary leave Tank as the only unlocked choice for all three cards.
    const std::vector<int> pack = rewards->OpenCardPack(3, std::vector<int>{0, 0, 100}, CardPackTypes::Super, false);
    EXPECT_EQ(pack, (std::vector<int>{Tank, Tank, Tank}));
    // Cobra is not among the units unlocked in SetUp; a specific pack gives the ids it is handed.
    rewards->OpenSpecificCardPack(CardPackTypes::Basic, {Cobra});
    inventory->AddToChests(1, ChestTypes::BasicChest);
    // The chest's unit is random, so it is kept for comparison with the end of the history.
    const int chestUnit = rewards->OpenChest(ChestTypes::BasicChest, true);
    EXPECT_EQ(rewards->GetCardHistory(), (std::vector<int>{Tank, Tank, Tank, Cobra, chestUnit}));
    EXPECT_TRUE(rewards->TryEnableOpeningPackPanel());
    rewards->ClearHistory();
    EXPECT_TRUE(rewards->GetCardHistory().empty());
    EXPECT_FALSE(rewards->HasCardPacks());
    EXPECT_FALSE(rewards->TryEnableOpeningPackPanel());
}

TEST_F(RewardsCardsTest, RerollAvoidsTheBanListAndGivesUpAfterAHundredDraws) {
    rewards->Initialise();
    rewards->cardRerollOdds = {100, 0, 0};
    rewards->AddToRerollBanList(Caveman);
    // Normal is the only rarity allowed, and the unlocked Normal units are Caveman and Komodo, so
    // banning one makes the result certain.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rewards->RerollCard(), Komodo);
    rewards->AddToRerollBanList(Komodo);
    EXPECT_EQ(rewards->RerollCard(), -1);
    Restart();
    // Ten successful rerolls plus the one that returned -1: a failed reroll counts as well.
    EXPECT_EQ(rewards->NumberOfCardsRerolled(), 11);
    EXPECT_TRUE(rewards->RerollBanList().empty()) << "the ban list is not saved";
}

TEST_F(RewardsCardsTest, LuckyBoostIsReadyExactlyAtTheInterval) {
    rewards->Initialise();
    rewards->luckyBoostProgressInterval = 10;
    // Nine steps of ten must not be enough; the tenth brings the progress to 10 / 10 = 1.
    for (int i = 0; i < 9; ++i) rewards->AddToLuckyBoostProgress();
    EXPECT_FALSE(rewards->LuckyBoostReady());
    rewards->AddToLuckyBoostProgress();
    EXPECT_TRUE(rewards->LuckyBoostReady());
    EXPECT_FLOAT_EQ(rewards->LuckyBoostProgress(), 1.0f);
    rewards->ResetLuckyBoostProgress();
    EXPECT_FALSE(rewards->LuckyBoostReady());
    // Right after the reset the Epic odds are the plain table entry, where index 1 stands for
    // Epic.
    EXPECT_FLOAT_EQ(rewards->GetLuckyBoostRankUpOdds(AnimalRarity::Epic), rewards->luckyBoostRankUpgradeOdds[1]);
}

}  // namespace
