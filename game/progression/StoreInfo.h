#pragma once
// The store catalogue, an editor data asset; the registry works on a run-time copy of it. A stand-in
// until the store lands.

#include <memory>
#include <string>
#include <vector>

#include "game/progression/RewardTypes.h"

// --- added for rewards ---
// One card-pack definition of the catalogue.
struct CardPackInfo {
    CardPackTypes type = CardPackTypes::Basic;
    int cardsRecieved = 3;
    std::vector<int> rarityOdds{70, 25, 5};
    float chanceForRankTwo = 0.0f;  // percent
};
// --- end of the part added for rewards ---

struct StoreInfo {
    std::vector<std::string> calls;
    bool isRuntimeCopy = false;

    // --- added for rewards ---
    int coinsForVIP = 1000;
    int gemsForVIP = 25;
    std::vector<CardPackInfo> cardPacks{{CardPackTypes::Basic, 3, {70, 25, 5}, 10.0f},
                                        {CardPackTypes::Super, 5, {40, 45, 15}, 25.0f}};
    int currentStoreCoinsRewardStage = 0;
    [[nodiscard]] int GetCurrentStoreCoinsRewardStage() const { return currentStoreCoinsRewardStage; }
    // The definition of the pack type, or null.
    [[nodiscard]] const CardPackInfo* GetCardPack(CardPackTypes type) const {
        for (const CardPackInfo& pack : cardPacks) {
            if (pack.type == type) return &pack;
        }
        return nullptr;
    }
    // --- end of the part added for rewards ---

    void Initialise() { calls.emplace_back("Initialise"); }
    [[nodiscard]] std::shared_ptr<StoreInfo> RuntimeCopy() const {
        auto copy = std::make_shared<StoreInfo>(*this);
        copy->isRuntimeCopy = true;
        return copy;
    }
};
