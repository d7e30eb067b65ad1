/*
 * Loads the reward economy's designer values and restores its saved state when the game starts.
 * LoadSettings lays the values of a JSON file over the built-in ones, member by member. Initialise
 * then reads the counters, timers and unlock queue from the save store and works out the card
 * price from them, so the settings must be loaded first to have their effect on that price. The
 * managers and the store are looked up through the environment at each use rather than kept, and a
 * manager that is null is treated as absent.
 */
#include "game/progression/RewardsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "game/battle/ArmyManager.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/SettingsFile.h"
#include "game/core/TimeManager.h"
#include "game/core/Variables.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/StoreInfo.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

namespace {

// Reads a fixed-size list of numbers; a list of another length or kind keeps the field after an error line.
template <typename T, std::size_t N>
void ReadSettingArray(const RewardsManager& caller, const engine::Json& json, std::string_view path, const char* name,
                      std::array<T, N>& field) {
    // A missing member leaves the field as it was without an error line; only a present one of the
    // wrong shape is logged.
    auto it = json.find(name);
    if (it == json.end()) return;
    bool ok = it->is_array() && it->size() == N;
    if (ok) {
        // The whole list is tested before the first element is written, so one bad element leaves
        // the field untouched instead of half replaced.
        for (const auto& value : *it) ok = ok && value.is_number();
    }
    if (!ok) {
        Logger::DebugLogError(caller, fmt::format("{} in {} must be a list of {} numbers; keeping the built-in one.",
                                                  name, path, N));
        return;
    }
    for (std::size_t i = 0; i < N; ++i) field[i] = (*it)[i].get<T>();
}

template <typename T>
void ReadSettingList(const RewardsManager& caller, const engine::Json& json, std::string_view path, const char* name,
                     std::vector<T>& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        // The conversion finishes before the assignment starts, so when it throws, the field still
        // holds its former list. No length is demanded, and an empty list is accepted too.
        field = it->get<std::vector<T>>();
    } catch (const nlohmann::json::exception& error) {
        Logger::DebugLogError(caller, fmt::format("{} in {} cannot be read ({}); keeping the built-in one.", name, path,
                                                  error.what()));
    }
}

int WaitHoursFromTable(std::string_view name, int fallback) {
    // A missing entry shows itself as an exception; turning it into the fallback lets start-up go
    // on with a usable wait.
    try {
        return Variables::GetInt(name, 0);
    } catch (const MissingTuningValueError&) {
        Logger::DebugLogError("RewardsManager",
                              fmt::format("The tuning table has no {}; using {} hours.", name, fallback));
        return fallback;
    }
}

}  // namespace

// ---------------------------------------------------------------- what it reaches

RewardMath::CardCostCurve RewardsManager::DefaultCardCost() {
    // A straight line from 100 to 5000 coins over 200 purchases: each card adds 4900 / 200 = 24.5
    // coins, which is why the price needs half-coin steps.
    RewardMath::CardCostCurve cost;
    cost.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    cost.initialCost = 100;
    cost.finalCost = 5000;
    cost.purchasesToReachFinal = 200;
    cost.purchaseMultiplier = 1;
    return cost;
}

const UnitEnvironment& RewardsManager::Environment() const {
    // An environment set on this object goes before the shared registry. Without one, the registry
    // must already exist when a lookup is made.
    return environment ? *environment : *UnitEnvironment::Registry();
}
ISaveManager& RewardsManager::Store() const { return Environment().SaveManager(); }
AnimalsContainer* RewardsManager::Catalogue() const { return Environment().AnimalsContainer(); }
InventoryManager* RewardsManager::Inventory() const { return Environment().InventoryManager(); }
LevelManager* RewardsManager::Levels() const { return Environment().LevelManager(); }
ArmyManager* RewardsManager::Army() const { return Environment().ArmyManager(); }
MissionManager* RewardsManager::Missions() const { return Environment().MissionManager(); }
StoreInfo* RewardsManager::StoreCatalogue() const { return storeInfo ? storeInfo.get() : MasterManager::StoreInfo(); }

int RewardsManager::CurrentLevelIndex() const {
    const LevelManager* levels = Levels();
    // Without a level manager the game counts as being at level 0, which is below UnlockQueueLevel
    // and so keeps cards coming from the deck.
    return levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
}

bool RewardsManager::DevStatus(std::string_view operation) const {
    // The guard is tested for being set before it is called, because calling an empty
    // std::function throws. An unset guard therefore refuses like one that answers false.
    if (developerStatusGuard && developerStatusGuard()) return true;
    Logger::DebugLogError(*this, fmt::format("{} needs developer status.", operation));
    return false;
}

// ---------------------------------------------------------------- designer values

void RewardsManager::LoadSettings(std::string_view path) {
    std::optional<engine::Json> json = LoadSettingsObject(*this, path);
    if (!json) return;
    if (auto it = json->find("cardCostCurve"); it != json->end()) {
        // The curve is replaced only when it could be read as a whole; otherwise the former one
        // stays while the other price members are still loaded.
        if (std::optional<engine::AnimationCurve> curve = engine::AnimationCurveFromJson(*it, "cardCostCurve")) {
            cardCost.curve = std::move(*curve);
        }
    }
    // The last argument is the lowest value accepted, so 0 allows a free card but no negative
    // price.
    ReadSettingInt(*this, *json, path, "cardInitialCost", cardCost.initialCost, 0);
    ReadSettingInt(*this, *json, path, "cardFinalCost", cardCost.finalCost, 0);
    // It divides the purchases, so it must be at least 1.
    ReadSettingInt(*this, *json, path, "cardPurchasesToReachFinal", cardCost.purchasesToReachFinal, 1);
    ReadSettingInt(*this, *json, path, "cardPurchaseMultiplier", cardCost.purchaseMultiplier, 1);
    ReadSettingArray(*this, *json, path, "cardBuyingOdds", cardBuyingOdds);
    ReadSettingArray(*this, *json, path, "cardRerollOdds", cardRerollOdds);
    ReadSettingArray(*this, *json, path, "luckyBoostRankUpgradeOdds", luckyBoostRankUpgradeOdds);
    // It divides the progress, so it must be at least 1.
    ReadSettingInt(*this, *json, path, "luckyBoostProgressInterval", luckyBoostProgressInterval, 1);
    ReadSettingInt(*this, *json, path, "CostForReroll", CostForReroll, 0);
    ReadSettingInt(*this, *json, path, "RerollUnlockLevel", RerollUnlockLevel, 0);
    ReadSettingNumber(*this, *json, path, "BossRewardSections", BossRewardSections);
    ReadSettingInt(*this, *json, path, "GemRewardForBoss", GemRewardForBoss, 0);
    ReadSettingArray(*this, *json, path, "basicChestOdds", basicChestOdds);
    ReadSettingArray(*this, *json, path, "epicChestOdds", epicChestOdds);
    ReadSettingInt(*this, *json, path, "adWatchHoursValue", adWatchHoursValue, 0);
    ReadSettingNumber(*this, *json, path, "vipTimerMultiplier", vipTimerMultiplier);
    ReadSettingInt(*this, *json, path, "baseIdleCoinAmount", baseIdleCoinAmount, 0);
    // The bound is int's lowest value, which means no bound at all: unlike the base amounts, an
    // increase may be negative.
    ReadSettingInt(*this, *json, path, "coinIdleSectionIncrease", coinIdleSectionIncrease,
                   std::numeric_limits<int>::min());
    ReadSettingInt(*this, *json, path, "baseIdleGemAmount", baseIdleGemAmount, 0);
    ReadSettingInt(*this, *json, path, "gemIdleSectionIncrease", gemIdleSectionIncrease,
                   std::numeric_limits<int>::min());
    // The bound is -1 and not 0 because -1 is a mode of its own, the one in which the rates fall
    // with the level.
    ReadSettingInt(*this, *json, path, "levelIncrement", levelIncrement, -1);
    ReadSettingInt(*this, *json, path, "idleChestCapacity", idleChestCapacity, 0);
    ReadSettingList(*this, *json, path, "ticketRewardItems", ticketRewardItems);
    ReadSettingList(*this, *json, path, "rewardSprites", rewardSprites);
    ReadSettingInt(*this, *json, path, "spinWheelSpinsPerDay", spinWheelSpinsPerDay, 0);
}

// ---------------------------------------------------------------- start-up

void RewardsManager::Initialise() {
    Record("Initialise");
    // The order matters below: the card count has to be read before the price is worked out, and
    // the lucky boost ids before the test for absent ones.
    ISaveManager& store = Store();
    _numberOfCardsBought = store.GetInt(SavedValueName::TotalCardPurchases);
    _numberOfCardsRerolled = store.GetInt(SavedValueName::TotalCardRerolls);
    _animalUnlockedId = store.GetInt(SavedValueName::AnimalUnlockFrontingID);

    // The member's own value is handed in as the fallback, which on a first start is 3 hours for
    // the basic chest and 8 for the epic one.
    _waitTimeForBasicChest = WaitHoursFromTable(Variables::WaitTimeForBasicChest, _waitTimeForBasicChest);
    _waitTimeForEpicChest = WaitHoursFromTable(Variables::WaitTimeForEpicChest, _waitTimeForEpicChest);

    _currentLuckyBoostProgress = store.GetInt(SavedValueName::LuckyBoostProgress);
    _luckyBoostNormal = store.GetInt(SavedValueName::LuckyBoostNormal);
    _luckyBoostEpic = store.GetInt(SavedValueName::LuckyBoostEpic);
    _luckyBoostLegendary = store.GetInt(SavedValueName::LuckyBoostLegendary);
    _cardsBoughtSinceLastUnlock = store.GetInt(SavedValueName::CardsBoughtSinceLastUnlock);
    _spinWheelSpins = store.GetInt(SavedValueName::SpinWheelSpinsToday);

    // A negative id stands for an absent pick, and one absent pick redraws all three. The draw
    // stores its results, so the next start reads them back; a draw that gave -1 is tried again
    // then.
    if (_luckyBoostNormal < 0 || _luckyBoostEpic < 0 || _luckyBoostLegendary < 0) RerollLuckyBoostCards();
    // The price itself is not saved. It follows from the card count and the curve, so changed
    // price settings take effect at the next start even for a player with many purchases.
    _currentCostForCard = RewardMath::CardPrice(cardCost, _numberOfCardsBought);
    LoadUnlockQueue();
    StartIdleChest();
    LoadChestTimes();
    _nextSubscriptionRewardTime = RewardTimes::Read(store.GetString(SavedValueName::NextVIPRewardTime));
    _spinWheelRefreshTime = RewardTimes::Read(store.GetString(SavedValueName::SpinWheelRefreshTime));

    // Never saved: a new start begins with no packs shown and nothing banned from a reroll.
    _openedPacksHistory.clear();
    _rerollBanList.clear();
    _lastChestOpened = ChestInfo{};
}

void RewardsManager::LoadUnlockQueue() {
    std::shared_ptr<std::vector<int>> queue = Store().GetJson<std::vector<int>>(SavedValueName::UnlockQueue);
    // The list is copied, so later changes to the member reach the store only through
    // StoreUnlockQueue. No stored list means an empty queue.
    _unlockQueue = queue ? *queue : std::vector<int>{};
}

void RewardsManager::StoreUnlockQueue() {
    ISaveManager& store = Store();
    // The stored list object is refilled when there is one and a new one is made only when there
    // is none. Saving is left to the callers, so that UnlockAnimal can write the queue and the
    // pending unlock in a single save.
    std::shared_ptr<std::vector<int>> queue = store.GetJson<std::vector<int>>(SavedValueName::UnlockQueue);
    if (!queue) queue = std::make_shared<std::vector<int>>();
    *queue = _unlockQueue;
    store.SetJson(SavedValueName::UnlockQueue, queue);
}

void RewardsManager::LoadChestTimes() {
    ISaveManager& store = Store();
    // Without an inventory manager neither type counts as held, so both end times become the
    // minimum date whatever the store contains.
    const InventoryManager* inventory = Inventory();
    // A chest type not held has no running timer: the first chest that arrives starts a fresh one.
    auto held = [&](ChestTypes type) { return inventory != nullptr && inventory->GetAmountOfChests(type) > 0; };
    _basicChestEndTime = held(ChestTypes::BasicChest)
                             ? RewardTimes::Read(store.GetString(SavedValueName::BasicChestEndTime))
                             : engine::DateTime::MinValue();
    _epicChestEndTime = held(ChestTypes::EpicChest) ? RewardTimes::Read(store.GetString(SavedValueName::EpicChestEndTime))
                                                    : engine::DateTime::MinValue();
}
