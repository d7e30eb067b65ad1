#pragma once
// The reward economy: the coin price of unit cards and the card deck that decides which unit a card
// gives, the rarity draw that cards, chests and packs share, the pool of store units, card packs and
// their history, rerolls and the lucky boost; the two timed chests, store chests, the idle chest, the
// VIP daily reward, the day's ticket rewards, the kill coins of a level and the reward popup; and the
// spin wheel's daily count and its prizes. Screens pay, show and add units to the army; this decides.
//
// Designer values come from data/Progression/RewardsManager.json (form in docs/editor-data.md). Timers
// are local date-time texts; an empty or unreadable one reads as the minimum date, which counts as due.
//
// Claims change the claimed state and the currency it pays in one save: the state is stored first and
// the inventory's add (which saves) writes both, so a process killed around a claim neither pays twice
// nor loses what was claimed.
//
// It keeps the recorded-calls base of the stand-in it replaced ("Initialise", "BuyCard"), which the boot
// and fast-forward tests read.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/core/StandIn.h"
#include "game/progression/ChestTypes.h"
#include "game/progression/Level.h"
#include "game/progression/RewardMath.h"
#include "game/progression/RewardTimes.h"
#include "game/progression/RewardTypes.h"
#include "game/units/UnitEnums.h"

class AnimalsContainer;
class ArmyManager;
class InventoryManager;
class ISaveManager;
class LevelManager;
class MissionManager;
class UnitData;
struct AnimalUnlock;
class UnitEnvironment;
struct StoreInfo;

class RewardsManager final : public StandInManager {
public:
    static constexpr std::string_view SettingsPath = "Progression/RewardsManager";
    // From this campaign level index on, unlocked units queue for cards and chests instead of the deck.
    static constexpr int UnlockQueueLevel = 100;

    // --- designer values (the built-in ones; LoadSettings replaces them) ---
    RewardMath::CardCostCurve cardCost = DefaultCardCost();
    std::array<int, 3> cardBuyingOdds{70, 25, 5};  // percent by rarity
    std::array<int, 3> cardRerollOdds{50, 40, 10};
    std::array<float, 3> luckyBoostRankUpgradeOdds{0.5f, 0.3f, 0.1f};
    int luckyBoostProgressInterval = 10;
    int CostForReroll = 25;     // gems
    int RerollUnlockLevel = 30;  // campaign level index
    float BossRewardSections = 3.0f;
    int GemRewardForBoss = 10;
    std::array<int, 3> basicChestOdds{80, 18, 2};
    std::array<int, 3> epicChestOdds{40, 45, 15};
    int adWatchHoursValue = 1;
    float vipTimerMultiplier = 0.5f;
    int baseIdleCoinAmount = 60;  // per hour
    int coinIdleSectionIncrease = 20;
    int baseIdleGemAmount = 1;
    int gemIdleSectionIncrease = 0;
    int levelIncrement = 10;      // campaign levels per idle section; 0 no increase, -1 rates fall with the level
    int idleChestCapacity = 8;    // hours of production
    std::vector<TicketRewardItem> ticketRewardItems;
    std::vector<std::string> rewardSprites;  // by LevelRewards
    int spinWheelSpinsPerDay = 3;

    // Reads the designer values; a missing file keeps the built-in ones, a bad member keeps its own.
    void LoadSettings(std::string_view path = SettingsPath);

    // --- what it reaches ---
    // The managers and the save store; the registry's when null.
    std::shared_ptr<const UnitEnvironment> environment;
    // The store catalogue; the registry's copy when null.
    std::shared_ptr<::StoreInfo> storeInfo;
    // Developer status for the debug operations; without one they refuse.
    std::function<bool()> developerStatusGuard;

    // --- start-up ---
    void Initialise();

    // --- card price and deck ---
    [[nodiscard]] int CurrentCostForCard() const { return _currentCostForCard; }
    [[nodiscard]] int NumberOfCardsBought() const { return _numberOfCardsBought; }
    [[nodiscard]] int NumberOfCardsRerolled() const { return _numberOfCardsRerolled; }
    [[nodiscard]] int CardsBoughtSinceLastUnlock() const { return _cardsBoughtSinceLastUnlock; }
    // Counts one card bought (saved), sets the next price and gives the card's unit id.
    int BuyCard();
    int GetAnimalFromCardDeck();
    [[nodiscard]] static AnimalRarity GetRarity(std::span<const int> weightings);
    [[nodiscard]] static std::span<const int> ModifiedCardBuyingOdds(std::span<const int> odds) { return odds; }

    // --- unlocks ---
    void UnlockAnimal(int animalID);
    // The unlock the menu has still to show (-1 none), cleared by asking.
    int ShowAnimalUnlock();
    void ClearCardsBoughtSinceLastUnlock();
    [[nodiscard]] const std::vector<AnimalUnlock>& animalUnlocks() const;
    [[nodiscard]] std::vector<int> GetUnlockProgression() const;
    [[nodiscard]] std::vector<const UnitData*> GetUnlockedAnimalsWithOffset(int offset) const;
    [[nodiscard]] const std::vector<int>& UnlockQueue() const { return _unlockQueue; }

    // --- pools and packs ---
    [[nodiscard]] int GetIapPoolUnit(std::optional<AnimalRarity> rarity = std::nullopt,
                                     const std::vector<int>* idsToAvoid = nullptr) const;
    std::vector<int> OpenCardPack(int numberOfCards, std::span<const int> rarityOdds, CardPackTypes type,
                                  bool useIapPool);
    void OpenSpecificCardPack(CardPackTypes type, std::vector<int> animalIDs);
    [[nodiscard]] bool HasCardPacks() const { return !_openedPacksHistory.empty(); }
    [[nodiscard]] const std::vector<OpenedPack>& GetCardPacksOpened() const { return _openedPacksHistory; }
    [[nodiscard]] std::vector<int> GetCardHistory() const;
    void ClearHistory();
    bool TryEnableOpeningPackPanel();

    // --- rerolls ---
    int RerollCard();
    [[nodiscard]] int GetRerollFromCardDeck() const;
    void ClearRerollBanList() { _rerollBanList.clear(); }
    void AddToRerollBanList(int animalId) { _rerollBanList.push_back(animalId); }
    [[nodiscard]] const std::vector<int>& RerollBanList() const { return _rerollBanList; }

    // --- lucky boost ---
    [[nodiscard]] float LuckyBoostProgress() const;
    [[nodiscard]] bool LuckyBoostReady() const { return LuckyBoostProgress() >= 1.0f; }
    [[nodiscard]] int CurrentLuckyBoostProgress() const { return _currentLuckyBoostProgress; }
    void AddToLuckyBoostProgress();
    void ResetLuckyBoostProgress();
    void RerollLuckyBoostCards();
    [[nodiscard]] float GetLuckyBoostRankUpOdds(AnimalRarity rarity) const;
    [[nodiscard]] int LuckyBoostNormal() const { return _luckyBoostNormal; }
    [[nodiscard]] int LuckyBoostEpic() const { return _luckyBoostEpic; }
    [[nodiscard]] int LuckyBoostLegendary() const { return _luckyBoostLegendary; }

    // --- timed and store chests ---
    void StartNewChest(ChestTypes type);
    void SubtractTimeFromChest(ChestTypes type);
    void SkipChestTimer(ChestTypes type);
    [[nodiscard]] int GetTimeRemaining(ChestTypes chest) const;
    // The chest's unit id; -1, giving nothing, when a chest is to be removed and none of the type is held.
    int OpenChest(ChestTypes type, bool shouldRemoveFromChests);
    std::vector<int> OpenStoreChest(std::span<const int> amountsByRarity, ChestTypes type, int rank);
    [[nodiscard]] const ChestInfo& GetLastChestOpened() const { return _lastChestOpened; }
    [[nodiscard]] int NumberOfBasicChests() const;
    [[nodiscard]] int NumberOfEpicChests() const;
    [[nodiscard]] engine::DateTime ChestEndTime(ChestTypes type) const;

    // --- VIP ---
    void StartSubscription();
    void ResetSubscriptionTimer(int hoursBetween);
    [[nodiscard]] bool TimeToGetPremiumRewards() const;
    void CollectVIPRewards();
    // A VIP offer is among the saved purchases.
    [[nodiscard]] bool IsVipHolder() const;

    // --- idle chest ---
    void UpdateIdleChestRates();
    void UpdateIdleChest();
    void ClaimIdleChest(bool addMultiplier);
    [[nodiscard]] bool IdleChestAtCapacity() const;
    [[nodiscard]] float IdleProgress() const;
    [[nodiscard]] int GetIdleTimeRemaining() const;
    [[nodiscard]] int CurrentIdleCoinRate() const { return _currentIdleCoinRate; }
    [[nodiscard]] int CurrentIdleGemRate() const { return _currentIdleGemRate; }
    [[nodiscard]] int CurrentIdleCoinCoffiers() const { return _currentIdleCoinCoffiers; }
    [[nodiscard]] int CurrentIdleGemCoffiers() const { return _currentIdleGemCoffiers; }
    [[nodiscard]] engine::DateTime LastIdleIncrement() const { return _lastIdleIncrement; }
    void DebugFillIdleChest();

    // --- tickets ---
    [[nodiscard]] const TicketRewardItem* GetNextTicketReward() const;
    [[nodiscard]] const std::vector<TicketRewardItem>& GetTicketRewards() const { return ticketRewardItems; }
    void ClaimTicketReward(const TicketRewardItem* reward);

    // --- kill coins and the popup ---
    // The coins for killing the level's whole enemy army; the registry's catalogue when none is given.
    [[nodiscard]] static int CalculateTotalCoinRewardForEnemyTeamKills(const Level* level, bool useAB,
                                                                       const AnimalsContainer* catalogue = nullptr);
    void ShowRewardsPopup(LevelRewards reward, int amount);

    // --- spin wheel ---
    [[nodiscard]] bool CanSpinWheel() const { return _spinWheelSpins < spinWheelSpinsPerDay; }
    [[nodiscard]] int SpinWheelSpins() const { return _spinWheelSpins; }
    void IncrementSpinWheelSpins();
    void SetSpinWheelRefreshTime();
    void SetSpinsWheelSpins(int value);
    [[nodiscard]] int GetTimeRemainingSpinWheel() const;
    [[nodiscard]] engine::DateTime SpinWheelRefreshTime() const { return _spinWheelRefreshTime; }
    // The wedge's currency amount at the store's coin-reward stage (coins × the A/B factor).
    [[nodiscard]] int CurrencyAmount(const SpinWheelReward& reward) const;
    // What a prize gave: the unit (-1 none) and its rank, or the currency amount.
    struct SpinWheelPrize {
        SpinWheelReward reward;
        int unitId = -1;
        int rank = 1;
        int amount = 0;
    };
    // Grants the prize into the army or the inventory, with a save; nothing is shown.
    SpinWheelPrize GrantSpinWheelReward(const SpinWheelReward& reward);
    // Shows a granted prize: the new-card panel or the reward popup, sounds and analytics.
    void ShowSpinWheelReward(const SpinWheelPrize& prize);
    // Both at once.
    void GetSpinWheelReward(const SpinWheelReward& reward);
    void DebugResetSpinWheel();

private:
    static RewardMath::CardCostCurve DefaultCardCost();
    [[nodiscard]] const UnitEnvironment& Environment() const;
    [[nodiscard]] ISaveManager& Store() const;
    [[nodiscard]] ::AnimalsContainer* Catalogue() const;
    [[nodiscard]] ::InventoryManager* Inventory() const;
    [[nodiscard]] ::LevelManager* Levels() const;
    [[nodiscard]] ::ArmyManager* Army() const;
    [[nodiscard]] ::MissionManager* Missions() const;
    [[nodiscard]] ::StoreInfo* StoreCatalogue() const;
    [[nodiscard]] int CurrentLevelIndex() const;
    [[nodiscard]] int LastReachedUnlock() const;
    [[nodiscard]] bool DevStatus(std::string_view operation) const;

    void LoadUnlockQueue();
    void StoreUnlockQueue();
    void LoadChestTimes();
    [[nodiscard]] int ChestWaitHours(ChestTypes type) const;
    void SetChestEndTime(ChestTypes type, engine::DateTime end, bool store);
    void StartIdleChest();
    void AccrueIdle(engine::DateTime tick);
    [[nodiscard]] static engine::DateTime IdleTick();
    [[nodiscard]] int IdleSection(int levelIndex) const;
    [[nodiscard]] int DrawChestUnit(ChestTypes type);

    int _numberOfCardsBought = 0;
    int _numberOfCardsRerolled = 0;
    int _cardsBoughtSinceLastUnlock = 0;
    int _currentCostForCard = 0;
    int _currentLuckyBoostProgress = 0;
    int _luckyBoostNormal = -1;
    int _luckyBoostEpic = -1;
    int _luckyBoostLegendary = -1;
    int _animalUnlockedId = -1;
    std::vector<int> _unlockQueue;
    std::vector<int> _rerollBanList;
    std::vector<OpenedPack> _openedPacksHistory;
    ChestInfo _lastChestOpened;

    int _waitTimeForBasicChest = 3;  // hours
    int _waitTimeForEpicChest = 8;
    engine::DateTime _basicChestEndTime;
    engine::DateTime _epicChestEndTime;
    engine::DateTime _nextSubscriptionRewardTime;

    int _currentIdleCoinCoffiers = 0;
    int _currentIdleGemCoffiers = 0;
    // The built-in base rates until the start-up reads the campaign (a rate of 0 would read as a full chest).
    int _currentIdleCoinRate = 60;
    int _currentIdleGemRate = 1;
    engine::DateTime _lastIdleIncrement;

    int _spinWheelSpins = 0;
    engine::DateTime _spinWheelRefreshTime;
};
