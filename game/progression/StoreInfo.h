#pragma once
// The store's catalogue: every store offer (bought chests, coin, gem, premium and card packs, soldier
// bundles), the gem prices of single units, lucky boosts and barracks expansion, the VIP daily reward,
// and three small mechanisms that live with it: the free coins for watching store ads, the rotation of
// the soldier-bundle offer and the bonus window of the premium pack. The catalogue is content
// (data/ScriptableObjects/StoreInfo.json, see docs/editor-data.md); the game works on a run-time copy,
// initialised once per start of the game scene. Run-time state is kept in the save store.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/EnumNames.h"
#include "game/core/Global.h"
#include "game/progression/ChestTypes.h"
#include "game/progression/Currency.h"
#include "game/progression/RewardTypes.h"
#include "game/store/StoreTypes.h"
#include "game/units/UnitEnums.h"

class ISaveManager;

// PremiumPackTypes and FppBundleTypes are game/core/Global.h's; CardPackTypes is game/progression/RewardTypes.h's.

struct StoreChest {
    std::string nameID;
    std::string costAsString;
    ChestTypes type = ChestTypes::Puppy;
    std::string chestSprite;
    PurchaseTypes storeID = PurchaseTypes::PuppyChest;
    bool singlePurchase = false;
    int ranksRecieved = 1;
    std::vector<int> numberOfChestByRarity;  // cards per rarity
};

struct CoinPack {
    std::string itemID;
    int numberOfGemsPaid = 0;
    int numberOfCoinsRecieved = 0;
};

struct GemPack {
    PurchaseTypes storeID = PurchaseTypes::TinyGemPack;
    std::string costAsString;
    float cost = 0.0f;
    int numberOfGemsRecieved = 0;
    // The bonus percent of the pack's remote key; 0 for a store id outside the gem packs.
    [[nodiscard]] int GetBenefit() const;
};

// Extra contents; currencyCounts has one slot per Currency member, cardRarityCounts one per rarity.
struct IAPContents {
    std::vector<int> currencyCounts;
    int normalCardPacksRecieved = 0;
    int superCardPacksRecieved = 0;
    std::vector<int> cardRarityCounts;
    [[nodiscard]] int GetCurrencyCount(Currency currency) const;
};

struct PremiumPack {
    std::string packName;
    PremiumPackTypes type = PremiumPackTypes::FPP;
    PurchaseTypes storeID = PurchaseTypes::FPPStarterPack;
    std::string playerPrefsID;
    std::string costAsString;
    float cost = 0.0f;
    int coinsRecieved = 0;
    int gemsRecieved = 0;
    bool singlePurchase = true;
    int normalCardPacksRecieved = 0;
    int superCardPacksRecieved = 0;
    std::vector<int> cardRarityCounts = std::vector<int>(3, 0);
    IAPContents bonusItems;
};

struct CardPack {
    std::string name;
    CardPackTypes type = CardPackTypes::Basic;
    Currency costType = Currency::Coins;
    int cost = 0;
    int cardsRecieved = 0;
    bool singlePurchase = false;
    std::vector<int> rarityOdds;
    float chanceForRankTwo = 0.0f;  // percent
};

// The name the rewards read a card-pack definition by.
using CardPackInfo = CardPack;

struct AnimalRewardContainer {
    Animals name = Animals::Caveman;
    int rank = 1;
    int quantity = 1;
};

struct FppBundle {
    FppBundleTypes bundleType = FppBundleTypes::Spartan;
    std::string packName;
    PurchaseTypes storeID = PurchaseTypes::FppBundleSpartan;
    std::string costAsString;
    float cost = 0.0f;
    std::vector<AnimalRewardContainer> animalRewards;
    std::string menuIcon;
};

struct StoreRewardIncreaseStage {
    int totalCardsPurchased = 0;
    int totalCoinsAdded = 100;
};

struct StoreInfo {
    // What the catalogue reads of the rest of the game; each left empty uses the registry's managers.
    struct Context {
        ISaveManager* saveManager = nullptr;
        std::function<engine::DateTime()> localNow;
        std::function<engine::DateTime()> utcNow;
        std::function<int()> numberOfCardsBought;  // 0 when the rewards manager is not there yet
        std::function<int()> campaignLevelIndex;
        std::function<std::pair<std::string, float>(PurchaseTypes)> price;  // "Unavailable" and 0 before the store
        std::function<bool()> purchaserInitialised;
    };

    static constexpr std::string_view DefaultPath = "ScriptableObjects/StoreInfo";

    // --- editor values ---
    int maxAdWatches = 3;
    int hoursBetweenAdWatchRefresh = 24;
    int coinsForVIP = 0;
    int gemsForVIP = 0;
    std::vector<StoreChest> chests;
    std::vector<CoinPack> coinPacks;
    std::vector<GemPack> gemPacks;  // tiny to massive: position = purchase type - 3
    std::vector<PremiumPack> premiumPacks;
    std::vector<CardPack> cardPacks;
    std::vector<FppBundle> unitPacks;  // in bundle-type order
    std::vector<int> FeaturedAnimalPrices;
    std::vector<int> NewAnimalPrices;
    std::vector<int> LuckyBoostPrices;
    std::vector<StoreRewardIncreaseStage> StoreAdCoinIncreaseStages;
    int StableExpansionCost = 0;
    int StableExpansionSlotsGiven = 0;
    int premiumPackBonusStartLevel = 19;
    int premiumPackBonusEndLevel = 27;

    // --- run-time ---
    int adsWatched = 0;
    engine::DateTime adWatchStartTime;
    engine::DateTime fppBundleEndTime;  // universal clock
    int CurrentFppBundle = -1;
    bool isRuntimeCopy = false;
    Context context;

    // The catalogue from its data file; a missing or malformed file gives an empty catalogue after an
    // error line, a malformed record is skipped.
    [[nodiscard]] static std::shared_ptr<StoreInfo> Load(std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<StoreInfo> FromText(std::string_view text, std::string_view what);
    [[nodiscard]] std::shared_ptr<StoreInfo> RuntimeCopy() const;

    void Initialise();
    // The second price pass, once the purchasing service has initialised; true once it has run.
    bool TryRefreshPrices();

    [[nodiscard]] std::string AdsWatchedString() const;
    [[nodiscard]] bool HasAdToWatch() const { return adsWatched < maxAdWatches; }
    [[nodiscard]] float FreeCoinTimeRemaining() const;
    [[nodiscard]] int CoinsFromAdWatch() const { return GetStoreAdCoinRewards(); }
    [[nodiscard]] int GetStoreAdCoinRewards() const;
    [[nodiscard]] int GetCurrentStoreCoinsRewardStage() const;
    int WatchStoreAd();
    void ResetFreeCoinTimer();

    [[nodiscard]] int GetFeaturedAnimalCost(AnimalRarity rarity, bool isNew) const;
    [[nodiscard]] int GetLuckyBoostCost(AnimalRarity rarity) const;
    [[nodiscard]] const CardPack* GetCardPack(CardPackTypes type) const;
    [[nodiscard]] const FppBundle* GetFppBundle(PurchaseTypes purchaseType) const;
    [[nodiscard]] const FppBundle* GetCurrentFppBundle() const;
    bool RefreshFppBundle();
    void SetCurrentFppBundleBought();

    [[nodiscard]] const std::vector<CoinPack>& GetCoinPacks() const { return coinPacks; }
    [[nodiscard]] const std::vector<GemPack>& GetGemPacks() const { return gemPacks; }
    [[nodiscard]] const std::vector<StoreChest>& GetStoreChests() const { return chests; }
    [[nodiscard]] const std::vector<CardPack>& GetCardPacks() const { return cardPacks; }
    [[nodiscard]] const std::vector<PremiumPack>& GetPremiumPacks() const { return premiumPacks; }
    [[nodiscard]] const std::vector<FppBundle>& GetFppPacks() const { return unitPacks; }
    [[nodiscard]] int GetStableExpandCost() const { return StableExpansionCost; }
    [[nodiscard]] int GetStableSlotsGiven() const { return StableExpansionSlotsGiven; }
    [[nodiscard]] int GetPremiumPackBonusStartLevel() const { return premiumPackBonusStartLevel; }
    [[nodiscard]] int GetPremiumPackBonusEndLevel() const { return premiumPackBonusEndLevel; }

    // The store placement analytics reports: "MiniStorePanel" while the mini-store popup is shown, else
    // "StorePanel" while the store screen is enabled or being enabled, else (and before the game scene has
    // initialised, or without a screen manager) "Default".
    [[nodiscard]] static std::string GetActiveStore();

private:
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] engine::DateTime LocalNow() const;
    [[nodiscard]] engine::DateTime UtcNow() const;
    [[nodiscard]] std::vector<int> ReadSeenBundles() const;
    void FillPrices();
    bool _pricesRefreshed = false;
};
