// Timed and store chests, the VIP daily reward, ticket rewards, the kill coins of a level and the popup.
#include "game/progression/RewardsManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "game/battle/ArmyManager.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Variables.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/StoreInfo.h"
#include "game/screens/UI_NewCard.h"
#include "game/ui/LocIDs.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

namespace {

// The store's VIP subscriptions (weekly, monthly, yearly) as they are saved among the purchases.
constexpr int kVipPurchaseTypes[] = {12, 13, 14};

// The tuning list starts at index 0 and ranks start at 1, so rank 3 reads entry 2. A missing entry
// is logged and counts as 1, so that one gap in the tuning data does not stop the level's total
// from being worked out.
float KillCoinFactor(int rank) {
    try {
        return Variables::GetFloat(Variables::CoinRewardMultiplier, rank - 1);
    } catch (const MissingTuningValueError&) {
        Logger::DebugLogError("RewardsManager", fmt::format("No kill-coin factor for rank {}; using 1.", rank));
        return 1.0f;
    }
}

}  // namespace

// ---------------------------------------------------------------- chest timers

int RewardsManager::ChestWaitHours(ChestTypes type) const {
    // Any type other than EpicChest gets the basic wait, so callers filter out the untimed types
    // first.
    return type == ChestTypes::EpicChest ? _waitTimeForEpicChest : _waitTimeForBasicChest;
}

// MinValue stands for "no timer"; StartSubscription relies on that mark to leave such a chest
// alone.
engine::DateTime RewardsManager::ChestEndTime(ChestTypes type) const {
    switch (type) {
        case ChestTypes::BasicChest: return _basicChestEndTime;
        case ChestTypes::EpicChest: return _epicChestEndTime;
        default: return engine::DateTime::MinValue();
    }
}

// With `store` set, the new end is also put into the save manager as text, but nothing is flushed
// here: the caller has to call Save() afterwards. Types other than the basic and epic chest are
// ignored.
void RewardsManager::SetChestEndTime(ChestTypes type, engine::DateTime end, bool store) {
    if (type == ChestTypes::BasicChest) {
        _basicChestEndTime = end;
        if (store) Store().SetString(SavedValueName::BasicChestEndTime, RewardTimes::Write(end));
    } else if (type == ChestTypes::EpicChest) {
        _epicChestEndTime = end;
        if (store) Store().SetString(SavedValueName::EpicChestEndTime, RewardTimes::Write(end));
    }
}

bool RewardsManager::IsVipHolder() const {
    // Read from the saved text, so the purchases record needs no type of its own here.
    std::optional<engine::Json> purchases =
        engine::TryParseJson(Store().GetSerializedObject(SavedValueName::AccountPurchases), "AccountPurchases");
    // Unreadable text, a value that is not an object and a missing list all count as "not a VIP",
    // so a damaged record gives normal waiting times instead of an error.
    if (!purchases || !purchases->is_object()) return false;
    auto it = purchases->find("Purchased");
    if (it == purchases->end() || !it->is_array()) return false;
    for (const auto& type : *it) {
        // An entry that is not an integer is passed over, so a subscription later in the list is
        // still found.
        if (!type.is_number_integer()) continue;
        const int value = type.get<int>();
        if (std::find(std::begin(kVipPurchaseTypes), std::end(kVipPurchaseTypes), value) != std::end(kVipPurchaseTypes)) {
            return true;
        }
    }
    return false;
}

// Restarts the wait from the present moment, whatever end time was there before. With a wait of 8
// hours and a vipTimerMultiplier of 0.5, a VIP's chest is ready in 4 hours and anyone else's in 8.
void RewardsManager::StartNewChest(ChestTypes type) {
    if (type == ChestTypes::BasicChest || type == ChestTypes::EpicChest) {
        const double factor = IsVipHolder() ? static_cast<double>(vipTimerMultiplier) : 1.0;
        SetChestEndTime(type, TimeManager::Now().AddHours(ChestWaitHours(type) * factor), true);
    }
    Store().Save();
}

// The hours come off the stored end and not off the present time, so repeated calls add up: with
// adWatchHoursValue at 2, an end of 18:00 becomes 16:00 and then 14:00.
void RewardsManager::SubtractTimeFromChest(ChestTypes type) {
    if (type == ChestTypes::BasicChest || type == ChestTypes::EpicChest) {
        SetChestEndTime(type, ChestEndTime(type).AddHours(-adWatchHoursValue), true);
    }
    Store().Save();
}

// Passing false changes the end time in memory alone; the saved text keeps its earlier value until
// a later call stores a new one.
void RewardsManager::SkipChestTimer(ChestTypes type) { SetChestEndTime(type, TimeManager::Now(), false); }

// Types without a timer report 0 seconds, the same as a chest that is ready.
int RewardsManager::GetTimeRemaining(ChestTypes chest) const {
    if (chest != ChestTypes::BasicChest && chest != ChestTypes::EpicChest) return 0;
    return RewardTimes::SecondsUntil(ChestEndTime(chest));
}

// Without an inventory the count is 0, so callers need no null check of their own.
int RewardsManager::NumberOfBasicChests() const {
    const InventoryManager* inventory = Inventory();
    return inventory != nullptr ? inventory->GetAmountOfChests(ChestTypes::BasicChest) : 0;
}

int RewardsManager::NumberOfEpicChests() const {
    const InventoryManager* inventory = Inventory();
    return inventory != nullptr ? inventory->GetAmountOfChests(ChestTypes::EpicChest) : 0;
}

// ---------------------------------------------------------------- opening

int RewardsManager::DrawChestUnit(ChestTypes type) {
    // The unit comes from the first source that can supply one: the fixed first unit of a basic
    // chest, then the queue of waiting unlocks, then a roll on the chest's odds.
    ISaveManager& store = Store();
    const AnimalsContainer* catalogue = Catalogue();
    if (type == ChestTypes::BasicChest && !store.GetBool(SavedValueName::HasReceivedFtueChestUnit)) {
        // The flag is set only once a default unit has been found. If the catalogue is not there,
        // the flag stays clear and a later basic chest can still give that unit. OpenChest's final
        // save writes the flag.
        if (const UnitData* first = catalogue != nullptr ? catalogue->GetDefaultUnit(AnimalRarity::Normal) : nullptr) {
            store.SetBool(SavedValueName::HasReceivedFtueChestUnit, true);
            return first->id;
        }
    }
    if (!_unlockQueue.empty()) {
        auto taken = _unlockQueue.begin();
        // A basic chest takes the front of the queue, whatever its rarity. An epic chest takes the
        // first Epic unit and leaves those before it in place: from a normal 4, an epic 9 and an
        // epic 7 it takes 9, leaving 4 and 7 in order. With no Epic unit queued, it falls through
        // to the odds.
        if (type == ChestTypes::EpicChest) {
            taken = std::find_if(_unlockQueue.begin(), _unlockQueue.end(), [&](int id) {
                return catalogue != nullptr && catalogue->GetAnimalRarity(id) == AnimalRarity::Epic;
            });
        }
        if (taken != _unlockQueue.end()) {
            // The id is copied out first because erasing makes the iterator invalid. The shortened
            // queue is then stored and saved before the unit is handed over, so a restart does not
            // draw the same entry again.
            const int id = *taken;
            _unlockQueue.erase(taken);
            StoreUnlockQueue();
            store.Save();
            return id;
        }
    }
    // Reached when the queue is empty or holds nothing suitable. Without a catalogue the result is
    // -1, which callers must treat as "no unit".
    const AnimalRarity rarity = GetRarity(type == ChestTypes::EpicChest ? epicChestOdds : basicChestOdds);
    return catalogue != nullptr ? catalogue->GetUnlockedAnimalOfRarity(rarity, false, true) : -1;
}

// With shouldRemoveFromChests false, no chest is spent, no opened count is sent and no timer
// starts, but the unit is still drawn and the mission still advances.
int RewardsManager::OpenChest(ChestTypes type, bool shouldRemoveFromChests) {
    InventoryManager* inventory = Inventory();
    if (shouldRemoveFromChests) {
        // The chest goes before anything comes out of it: no chest, no unit.
        if (inventory == nullptr || !inventory->RemoveFromChests(1, type)) {
            Logger::DebugLogError(*this, fmt::format("OpenChest: no {} to open; nothing is given.",
                                                     engine::EnumName(type)));
            return -1;
        }
        if (type == ChestTypes::BasicChest) {
            AnalyticsManager::AddToBasicChestsOpened(1);
            // The amount is read after the removal, so it counts the chests still waiting. Opening
            // one of two starts the wait for the second; opening the last starts none.
            if (inventory->GetAmountOfChests(type) > 0) StartNewChest(type);
        } else if (type == ChestTypes::EpicChest) {
            AnalyticsManager::AddToEpicChestsOpened(1);
            if (inventory->GetAmountOfChests(type) > 0) StartNewChest(type);
        }
    }
    const int unit = DrawChestUnit(type);
    if (MissionManager* missions = Missions()) missions->AddToMissionProgress(Missions::OpenChests, 1, true);
    // Keeps the result of this opening in the shared record that OpenStoreChest also fills, so it
    // describes the latest opening of either kind.
    _lastChestOpened.type = type;
    _lastChestOpened.animals = {unit};
    // The removed chest count is written with the rest of the opening.
    Store().Save();
    return unit;
}

std::vector<int> RewardsManager::OpenStoreChest(std::span<const int> amountsByRarity, ChestTypes type, int rank) {
    std::vector<int> ids;
    // The position in the list is the rarity's value, so amounts of 2, 0, 1 give two units of
    // rarity 0 and then one of rarity 2. Taking the smaller size keeps the cast below within the
    // enum when the list is too long, and a short list simply gives nothing for the rest.
    const std::size_t rarities = std::min(amountsByRarity.size(), engine::EnumCount<AnimalRarity>());
    for (std::size_t r = 0; r < rarities; ++r) {
        for (int n = 0; n < amountsByRarity[r]; ++n) ids.push_back(GetIapPoolUnit(static_cast<AnimalRarity>(r)));
    }
    // The ids are copied into the record because the same list is returned to the caller.
    _lastChestOpened = ChestInfo{type, ids, rank};
    return ids;
}

// ---------------------------------------------------------------- VIP

void RewardsManager::StartSubscription() {
    // Running timers are shortened at once, so a new subscriber does not have to wait for the next
    // chest to benefit.
    for (ChestTypes type : {ChestTypes::BasicChest, ChestTypes::EpicChest}) {
        const engine::DateTime end = ChestEndTime(type);
        if (end == engine::DateTime::MinValue()) continue;
        // The cut is a share of the full wait, not of the time left. With a wait of 8 hours and a
        // multiplier of 0.5, 4 hours come off, so a chest due in 6 hours is due in 2.
        const double hours = static_cast<double>(vipTimerMultiplier) * ChestWaitHours(type);
        // A timer moved back past the start of the calendar is simply ready.
        const engine::DateTime shortened =
            (end - engine::DateTime::MinValue()).TotalHours() > hours ? end.AddHours(-hours) : engine::DateTime::MinValue();
        SetChestEndTime(type, shortened, true);
    }
    Store().Save();
    // Zero hours makes the first daily reward due immediately.
    ResetSubscriptionTimer(0);
    if (PanelManager::IsPanelEnabled(PanelID::VIP)) {
        PanelManager::NavigateBack();
    } else if (PanelManager::IsPanelEnabled(PanelID::MainMenu)) {
        // Switching the menu off and on makes it open again after the timers have changed.
        PanelManager::DisablePanel(PanelID::MainMenu);
        PanelManager::EnablePanel(PanelID::MainMenu);
    }
}

// Saves by itself, so it does not suit a caller that must write the new time together with
// something else.
void RewardsManager::ResetSubscriptionTimer(int hoursBetween) {
    _nextSubscriptionRewardTime = TimeManager::Now().AddHours(hoursBetween);
    ISaveManager& store = Store();
    store.SetString(SavedValueName::NextVIPRewardTime, RewardTimes::Write(_nextSubscriptionRewardTime));
    store.Save();
}

bool RewardsManager::TimeToGetPremiumRewards() const {
    return (_nextSubscriptionRewardTime - TimeManager::Now()).TotalSeconds() <= 0.0;
}

// Does not check that the reward is due; the caller asks TimeToGetPremiumRewards first. The next
// 24 hours run from the moment of collecting, so a reward due at 08:00 and taken at 20:00 is next
// due at 20:00, and missed days do not pile up.
void RewardsManager::CollectVIPRewards() {
    const StoreInfo* catalogue = StoreCatalogue();
    const int coins = catalogue != nullptr ? catalogue->coinsForVIP : 0;
    const int gems = catalogue != nullptr ? catalogue->gemsForVIP : 0;
    // The next reward time goes into the save that pays the coins, so a kill cannot pay the day twice.
    _nextSubscriptionRewardTime = TimeManager::Now().AddHours(24);
    ISaveManager& store = Store();
    store.SetString(SavedValueName::NextVIPRewardTime, RewardTimes::Write(_nextSubscriptionRewardTime));
    if (InventoryManager* inventory = Inventory()) {
        inventory->AddToCurrencies({{coins, Currency::Coins}, {gems, Currency::Gems}}, CurrencyPlacement::vipRewards);
    }
    store.Save();
}

// ---------------------------------------------------------------- tickets

const TicketRewardItem* RewardsManager::GetNextTicketReward() const {
    // The number of claims made is also the index of the next reward: after 2 claims of 3 rewards
    // this gives the third, and after 3 it gives null. The pointer leads into ticketRewardItems
    // and must not be kept once that list changes.
    const int i = Store().GetInt(SavedValueName::MissionRewardsClaimed);
    if (i < 0 || static_cast<std::size_t>(i) >= ticketRewardItems.size()) return nullptr;
    return &ticketRewardItems[static_cast<std::size_t>(i)];
}

void RewardsManager::ClaimTicketReward(const TicketRewardItem* reward) {
    ISaveManager& store = Store();
    // The claim is counted before the reward is given, and both reach the device in the same save.
    store.SetInt(SavedValueName::MissionRewardsClaimed, store.GetInt(SavedValueName::MissionRewardsClaimed) + 1);
    // A null reward still uses up a claim, and that count is saved.
    if (reward == nullptr) {
        Logger::DebugLogError(*this, "Attempted to claim null mission reward.");
        store.Save();
        return;
    }
    const TicketRewardItem item = *reward;  // the list may be replaced while the reward is given
    ArmyManager* army = Army();
    switch (item.reward) {
        case RewardTypes::Card: {
            // The panel is enabled before it is looked up and filled. If it cannot be reached, the
            // card has still joined the army; without an army the panel is given -1 as the army
            // id.
            const int unit = GetAnimalFromCardDeck();
            PanelManager::EnablePanel(PanelID::NewCard);
            const int armyId = army != nullptr ? army->AddToArmy(unit, 1, false, false, true) : -1;
            if (UIManager* ui = MasterManager::UIManager()) {
                if (UI_NewCard* panel = ui->newCard.Get()) panel->UpdateCurrentAnimal(unit, false, armyId, 1);
            }
            break;
        }
        case RewardTypes::Chest:
            if (InventoryManager* inventory = Inventory()) inventory->AddToChests(1, item.chestType);
            break;
        case RewardTypes::CardPack: {
            const StoreInfo* catalogue = StoreCatalogue();
            const CardPackInfo* pack = catalogue != nullptr ? catalogue->GetCardPack(item.cardPackType) : nullptr;
            if (pack == nullptr) {
                Logger::DebugLogError(*this, fmt::format("The store has no {} card pack; nothing is given.",
                                                         engine::EnumName(item.cardPackType)));
                break;
            }
            for (int unit : OpenCardPack(pack->cardsRecieved, pack->rarityOdds, pack->type, false)) {
                // The roll is made separately for each unit in the pack. With chanceForRankTwo at
                // 30, a roll of 30 gives rank 2 and a roll of 31 gives rank 1.
                const int rank = pack->chanceForRankTwo >= static_cast<float>(engine::Random::Range(0, 100)) ? 2 : 1;
                if (army != nullptr) army->AddToArmy(unit, rank, false, false, true);
            }
            TryEnableOpeningPackPanel();
            break;
        }
        case RewardTypes::Currency:
            if (InventoryManager* inventory = Inventory()) {
                inventory->AddToCurrencies(item.currencyAmount, item.currencyType, CurrencyPlacement::dailyMission,
                                           true, "", false);
            }
            break;
    }
    // All the branches end here, including a card pack that was not found, so the claim is saved
    // even when nothing could be given.
    store.Save();
}

// ---------------------------------------------------------------- kill coins and the popup

int RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(const Level* level, bool useAB,
                                                              const AnimalsContainer* catalogue) {
    if (level == nullptr) return 0;
    // A caller may pass its own catalogue; null falls back to the shared one, and with neither the
    // total is 0.
    if (catalogue == nullptr) catalogue = MasterManager::AnimalsContainer();
    if (catalogue == nullptr) return 0;
    const int bossReward = RemoteSettingsManager::GetInt("BossCoinReward", 0);
    int total = 0;
    for (const UnitLoccationContainer& entry : level->levelUnits) {
        const UnitData* unit = catalogue->GetAnimalUnit(entry.unitID);
        if (unit == nullptr) continue;
        for (int n = 0; n < unit->animal.unitCount; ++n) {
            // On a boss level every unit pays the boss reward, and its own base reward and rank
            // are ignored.
            int amount = level->hasBoss ? bossReward
                                        : RewardMath::ScaleCurrency(unit->animal.unit.baseCurrencyReward,
                                                                    KillCoinFactor(entry.unitRank));
            // Scaling is done per unit, on whole coins and after the rank factor. A base of 10
            // with a factor of 1.5 and a test multiplier of 2 goes to 15 and then 30, so an entry
            // with a unitCount of 3 adds 90.
            if (useAB) amount = RewardMath::ScaleCurrency(amount, ABTestingManager::BattleCoinRewardMultiplier());
            total += amount;
        }
    }
    return total;
}

// Only shows the reward; paying it is up to the caller.
void RewardsManager::ShowRewardsPopup(LevelRewards reward, int amount) {
    PopupInfo popup(PopupIDs::GenericReward);
    popup.titleLocID = LocIDs::You_Found;
    popup.buttonTexts = std::vector<LocIDs>{LocIDs::Confirm_Ok};
    // With no sprites the upper bound of the clamp would be -1, below its lower bound, so the
    // popup goes without an image. Otherwise a reward value past the end takes the last sprite:
    // with 3 sprites, value 5 shows index 2.
    if (!rewardSprites.empty()) {
        const int index = std::clamp(engine::ToUnderlying(reward), 0, static_cast<int>(rewardSprites.size()) - 1);
        popup.popupImage = rewardSprites[static_cast<std::size_t>(index)];
    }
    popup.payload = std::make_pair(reward, amount);  // the popup's SetReward
    PopupManager::ShowOrEnqueuePopup(std::move(popup), true);
}
