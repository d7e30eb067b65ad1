#pragma once
// Chests, cards and reward timers; a stand-in until progression lands.

#include <string>

#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class RewardsManager final : public StandInManager {
public:
    int currentCostForCard = 100;  // coins
    int nextCardUnitId = 2;

    void Initialise() { Record("Initialise"); }
    [[nodiscard]] int CurrentCostForCard() const { return currentCostForCard; }
    // The unit id of the bought card.
    int BuyCard() {
        Record("BuyCard");
        return nextCardUnitId;
    }
    // The coins for killing the level's whole enemy army.
    [[nodiscard]] static int CalculateTotalCoinRewardForEnemyTeamKills(const Level* level, bool useAB) {
        (void)useAB;
        return level != nullptr ? level->enemyKillCoins : 0;
    }

    // The idle chest: the coins it holds, the hours of production it takes and the coins it makes an hour.
    int CurrentIdleCoinCoffiers = 0;
    int idleChestCapacity = 8;
    int CurrentIdleCoinRate = 60;
    // The idle chest's coin coffer is full.
    [[nodiscard]] bool IdleChestAtCapacity() const {
        return CurrentIdleCoinCoffiers >= idleChestCapacity * CurrentIdleCoinRate;
    }

    // --- added for battle flow ---
    void UnlockAnimal(int animalID) { Record("UnlockAnimal " + std::to_string(animalID)); }
    void ClearCardsBoughtSinceLastUnlock() { Record("ClearCardsBoughtSinceLastUnlock"); }
    // --- added for field ---
    // How many health sections of a boss pay coins, and the gems the last one adds.
    float BossRewardSections = 3.0f;
    int GemRewardForBoss = 10;
    // --- end of the part added for field ---
    // --- added for store ---
    int numberOfCardsBought = 0;
    [[nodiscard]] int NumberOfCardsBought() const { return numberOfCardsBought; }
    void StartSubscription() { Record("StartSubscription"); }
};
