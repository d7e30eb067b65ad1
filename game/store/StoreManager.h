#pragma once
// The store's products and the awarding of what was bought: currencies, cards and units into the
// inventory and the army, VIP benefits, the record of owned products, then one save, a cloud upload and
// analytics. Awards come from the purchaser, once a purchase's receipt has verified, and never from save
// data: a save copy from elsewhere carries ownership flags only (MergeOwnershipFrom).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/ChestTypes.h"
#include "game/progression/Currency.h"
#include "game/store/StoreTypes.h"
#include "game/units/UnitEnums.h"

class ISaveManager;
class Purchaser;
struct StoreInfo;
struct PremiumPack;
enum class CardPackTypes : int;

class StoreManager final {
public:
    // What an award reaches in the rest of the game; each left empty uses the registry's managers.
    struct Services {
        ISaveManager* saveManager = nullptr;
        StoreInfo* storeInfo = nullptr;
        std::function<void(int amount, Currency currency)> addCurrency;
        std::function<int(int unitId, int rank)> addToArmy;                  // the new army id
        std::function<std::map<int, int>()> ownedCounts;                     // unit id -> units owned
        std::function<std::vector<int>(int cards, const std::vector<int>& odds, CardPackTypes type)> openCardPack;
        std::function<void(const std::vector<int>& unitIds, CardPackTypes type)> recordSpecificPack;
        std::function<int(AnimalRarity rarity)> iapPoolUnit;
        std::function<std::vector<int>(const std::array<int, 3>& cardsByRarity, ChestTypes type, int rank)> openStoreChest;
        std::function<void()> startSubscription;
        std::function<void()> clearHistory;
        std::function<int()> campaignLevelIndex;
        std::function<int()> randomPercent;  // 0 to 99
        std::function<void()> cloudUpload;
    };

    // Reward items of one award: item name -> analytics item string.
    using RewardItems = std::map<std::string, std::string>;

    StoreManager();
    explicit StoreManager(Services services);
    ~StoreManager();
    StoreManager(const StoreManager&) = delete;
    StoreManager& operator=(const StoreManager&) = delete;

    // The registered store manager, or null.
    [[nodiscard]] static StoreManager* Instance();
    static void SetInstance(StoreManager* manager);

    void SetPurchaser(Purchaser* purchaser) { _purchaser = purchaser; }
    [[nodiscard]] Purchaser* GetPurchaser() const { return _purchaser; }
    [[nodiscard]] bool PurchaserInitialised() const;

    [[nodiscard]] PurchaseInfo GetPurchaseInfo(PurchaseTypes type) const;
    // The type of the identifier, SmallGemPack for one that names no product. Only for reporting: the
    // purchaser awards by FindPurchaseType, so an unknown identifier is never granted as a gem pack.
    [[nodiscard]] static PurchaseTypes ConvertCodeToPurchaseType(const std::string& code);
    [[nodiscard]] std::string GetPrice(PurchaseTypes type) const;
    [[nodiscard]] float GetPriceAsFloat(PurchaseTypes type) const;
    [[nodiscard]] bool HasPurchasedItem(PurchaseTypes type) const;
    [[nodiscard]] static std::string GetGemsPurchasedOnceKey(int packIndex);

    // Grants the offer. `granted` (when given) tells whether anything was granted: false for an unknown
    // type, a catalogue entry that is missing, or a non-consumable already owned.
    RewardItems AwardProduct(PurchaseTypes type, bool* granted = nullptr);
    std::map<int, int> OpenCardPacks(const PremiumPack& pack);

    // The record of owned products, saved at once when it changes.
    void AddPurchaseAndSave(PurchaseTypes type);
    // After switching to another save copy: takes over the ownership flags it lists (no contents), so an
    // owned non-consumable stays owned; returns the types taken over.
    std::vector<PurchaseTypes> MergeOwnershipFrom(const AccountPurchases& other);

    // Runs the restore sequence; the callback is called once when it ends, whatever the result.
    void RestorePurchases(std::function<void()> finished);

private:
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] StoreInfo* Catalogue() const;
    void AddCurrency(int amount, Currency currency);
    int AddToArmy(int unitId, int rank);
    bool AwardPack(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received);
    bool AwardGemPack(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received);
    bool AwardChest(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received);
    bool AwardBundle(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received);
    void EndSteps(const PurchaseInfo& info, const std::array<int, 4>& received);

    Services _services;
    Purchaser* _purchaser = nullptr;
    std::function<void()> _restoreFinished;
};
