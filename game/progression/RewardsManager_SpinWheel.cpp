// The spin wheel's daily count, its refresh time and the granting of its prizes.
#include "game/progression/RewardsManager.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/ArmyManager.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/StoreInfo.h"
#include "game/screens/UI_NewCard.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

void RewardsManager::IncrementSpinWheelSpins() {
    Logger::DebugLog(*this, "Incrementing spin wheel spins.");
    // Compares the count as it was before the increment, so the first spin alone starts the
    // refresh period. Spins at 09:00 and 15:00 both refresh at 09:00 the next day.
    if (_spinWheelSpins++ == 0) SetSpinWheelRefreshTime();
}

void RewardsManager::SetSpinWheelRefreshTime() {
    // A full day from now, not the next midnight.
    _spinWheelRefreshTime = TimeManager::Now().AddDays(1);
    ISaveManager& store = Store();
    store.SetString(SavedValueName::SpinWheelRefreshTime, RewardTimes::Write(_spinWheelRefreshTime));
    store.Save();
}

// Leaves the refresh time untouched. Setting the count to 0 means that the next
// IncrementSpinWheelSpins starts a new refresh period.
void RewardsManager::SetSpinsWheelSpins(int value) {
    _spinWheelSpins = value;
    ISaveManager& store = Store();
    store.SetInt(SavedValueName::SpinWheelSpinsToday, value);
    store.Save();
}

int RewardsManager::GetTimeRemainingSpinWheel() const { return RewardTimes::SecondsUntil(_spinWheelRefreshTime); }

// Makes the refresh due at once, in memory; the spin count is not changed here.
void RewardsManager::DebugResetSpinWheel() {
    if (!DevStatus("DebugResetSpinWheel")) return;
    _spinWheelRefreshTime = TimeManager::Now();
}

int RewardsManager::CurrencyAmount(const SpinWheelReward& reward) const {
    // An empty list would give the clamp below an upper bound of -1, under its lower bound.
    if (reward.CurrencyAmounts.empty()) return 0;
    const StoreInfo* catalogue = StoreCatalogue();
    const int stage = catalogue != nullptr ? catalogue->GetCurrentStoreCoinsRewardStage() : 0;
    // The store stage picks the amount, and a stage past the end takes the last one: from 50, 100
    // and 200, stage 1 gives 100 and stage 7 gives 200. Without a catalogue, stage 0 is used.
    const int index = std::clamp(stage, 0, static_cast<int>(reward.CurrencyAmounts.size()) - 1);
    const int amount = reward.CurrencyAmounts[static_cast<std::size_t>(index)];
    // The test multiplier applies to coins alone. At 1.5, a coin prize of 100 becomes 150, while
    // 100 of another currency stays 100.
    if (reward.CurrencyType != Currency::Coins) return amount;
    return RewardMath::ScaleCurrency(amount, ABTestingManager::SpinWheelCoinsMultiplier());
}

// Gives the prize and saves it without showing anything. The returned record holds the unit or
// amount that was really given, so that ShowSpinWheelReward does not have to draw or scale again.
RewardsManager::SpinWheelPrize RewardsManager::GrantSpinWheelReward(const SpinWheelReward& reward) {
    SpinWheelPrize prize{reward};
    if (reward.RewardType == SpinWheelRewardType::Animal) {
        const AnimalsContainer* catalogue = Catalogue();
        const int id = catalogue != nullptr ? catalogue->GetUnlockedAnimalOfRarity(reward.AnimalRarity, false, true) : -1;
        // The id is looked up before use, since the draw may bring no valid unit. In that case
        // unitId is not set here and the army is left alone.
        if (catalogue == nullptr || catalogue->FindAnimal(id) == nullptr) {
            Logger::DebugLogError(*this, fmt::format("Animal with unit ID {} does not exist. Skipping reward.", id));
        } else {
            prize.unitId = id;
            // The limited rank is kept in the prize, so the card shown has the same rank as the
            // unit added to the army.
            prize.rank = std::clamp(reward.AnimalRank, 1, Global::maxRank);
            if (ArmyManager* army = Army()) army->AddToArmy(id, prize.rank, false, false, true);
        }
    } else {
        prize.amount = CurrencyAmount(reward);
        if (InventoryManager* inventory = Inventory()) {
            inventory->AddToCurrencies(prize.amount, reward.CurrencyType, CurrencyPlacement::spinWheel, true,
                                       "UI_TripleReward", false);
        }
    }
    Store().Save();
    return prize;
}

// Display and analytics only: calling it again would repeat the panel and the events but pay
// nothing more.
void RewardsManager::ShowSpinWheelReward(const SpinWheelPrize& prize) {
    std::map<std::string, std::string> received;
    if (prize.reward.RewardType == SpinWheelRewardType::Animal) {
        const AnimalsContainer* catalogue = Catalogue();
        if (prize.unitId >= 0 && catalogue != nullptr) {
            if (!PanelManager::IsPanelEnabled(PanelID::NewCard)) PanelManager::EnablePanel(PanelID::NewCard);
            if (UIManager* ui = MasterManager::UIManager()) {
                if (UI_NewCard* panel = ui->newCard.Get()) panel->UpdateCurrentAnimal(prize.unitId, false, -1, prize.rank);
            }
            engine::Audio::Player().Play("UI_In2");
            received[Lower(engine::EnumName(catalogue->GetEnum(prize.unitId)))] = "Animal:Animal:1";
        } else {
            // Without a unit or a catalogue there is no name to report, so a general key keeps the
            // event's received list from being empty.
            received["animal"] = "Animal:Animal:1";
        }
        AnalyticsManager::SendItemReceivedEvent(AnalyticsManager::AnalyticsRewardType::Units, 1, "spinWheelReward");
    } else {
        // Any currency other than Coins is shown and reported as Gems.
        const bool coins = prize.reward.CurrencyType == Currency::Coins;
        received[coins ? "Coins" : "Gems"] = coins ? fmt::format("Currency:GRIND:{}", prize.amount)
                                                   : fmt::format("Currency:PREMIUM:{}", prize.amount);
        ShowRewardsPopup(coins ? LevelRewards::Coins : LevelRewards::Gems, prize.amount);
        AnalyticsManager::SendItemReceivedEvent(
            coins ? AnalyticsManager::AnalyticsRewardType::Coins : AnalyticsManager::AnalyticsRewardType::Gems,
            prize.amount, "spinWheelReward");
    }
    AnalyticsManager::SendAnalyticsEvent("spinWheelReward", "TRADE", received,
                                         {{"RewardedAdWatch", "RV:REWARDED_VIDEO:1"}}, engine::Json::object(), true);
}

void RewardsManager::GetSpinWheelReward(const SpinWheelReward& reward) {
    // The inner call finishes first, so the prize is already saved when the panel or popup opens,
    // and closing the game during the display does not lose it.
    ShowSpinWheelReward(GrantSpinWheelReward(reward));
}
