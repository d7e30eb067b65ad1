// The idle chest: a coin and a gem coffer that fill by the minute, online and offline, up to a capacity.
#include "game/progression/RewardsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/TimeManager.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/units/UnitEnvironment.h"

namespace {

// Takes the place of a levelIncrement below -1.
constexpr int kBuiltInLevelIncrement = 10;

// The coffer after m minutes at `rate` an hour, between 0 and `capacity`. A rate that has fallen below
// zero holds nothing (a clamp with its top under its bottom would be undefined).
int Accrue(std::int64_t minutes, int rate, int coffer, int capacity) {
    // At a rate of 30 an hour, 90 minutes add 45, so a coffer of 5 reaches 50; with a capacity of
    // 40 it stops at 40. Minutes are converted to float before the multiplication, so a long
    // absence cannot overflow an int before the clamp.
    const float filled = static_cast<float>(minutes) * (static_cast<float>(rate) / 60.0f) + static_cast<float>(coffer);
    const float top = static_cast<float>(std::max(capacity, 0));
    return static_cast<int>(std::clamp(filled, 0.0f, top));
}

}  // namespace

// Subtracts the seconds from the present time, so 10:42:37 becomes 10:42:00.
engine::DateTime RewardsManager::IdleTick() {
    const engine::DateTime now = TimeManager::Now();
    return now.AddTicks(-static_cast<std::int64_t>(now.Second()) * engine::TimeSpan::TicksPerSecond);
}

int RewardsManager::IdleSection(int levelIndex) const {
    // An increment of 0 would divide by zero, so all levels share section 0 and earn the base
    // rates.
    if (levelIncrement == 0) return 0;
    // Equals dividing by -1: level 7 gives section -7, which can push a rate below its base and
    // even below zero. Accrue copes with that.
    if (levelIncrement == -1) return -levelIndex;
    int increment = levelIncrement;
    if (increment < 0) {
        Logger::DebugLogError(*this, fmt::format("levelIncrement {} is not a number of levels; using {}.", increment,
                                                 kBuiltInLevelIncrement));
        increment = kBuiltInLevelIncrement;
    }
    // Integer division groups the levels: with an increment of 5, levels 10 to 14 are all section
    // 2.
    return levelIndex / increment;
}

void RewardsManager::UpdateIdleChestRates() {
    LevelManager* levels = Levels();
    const Level* current = levels != nullptr ? levels->GetCurrentCampaignLevel() : nullptr;
    // Without a current level, section 0 applies. With a base of 60 and an increase of 10, section
    // 2 earns 80 coins an hour.
    const int k = IdleSection(current != nullptr ? current->levelIndex : 0);
    _currentIdleCoinRate = baseIdleCoinAmount + coinIdleSectionIncrease * k;
    // A gem rate of 0 also makes the gem capacity 0, so the next accrual empties whatever the gem
    // coffer still holds.
    _currentIdleGemRate = ABTestingManager::RemoveIdleChestGems() ? 0 : baseIdleGemAmount + gemIdleSectionIncrease * k;
}

// Expects fresh rates, and leaves _lastIdleIncrement alone. The caller moves it afterwards; moving
// it first would make the interval zero.
void RewardsManager::AccrueIdle(engine::DateTime tick) {
    const std::int64_t minutes = (tick - _lastIdleIncrement).Ticks() / engine::TimeSpan::TicksPerMinute;
    // idleChestCapacity is counted in hours of earning: 8 at a rate of 60 holds 480 coins.
    _currentIdleCoinCoffiers =
        Accrue(minutes, _currentIdleCoinRate, _currentIdleCoinCoffiers, idleChestCapacity * _currentIdleCoinRate);
    _currentIdleGemCoffiers =
        Accrue(minutes, _currentIdleGemRate, _currentIdleGemCoffiers, idleChestCapacity * _currentIdleGemRate);
}

void RewardsManager::StartIdleChest() {
    ISaveManager& store = Store();
    // The rates come first because both the filling and the capacity below depend on them. The
    // whole time away is paid at the present rates, even if the level changed just before.
    UpdateIdleChestRates();
    _currentIdleCoinCoffiers = store.GetInt(SavedValueName::CurrentCoinCoffiers);
    _currentIdleGemCoffiers = store.GetInt(SavedValueName::CurrentGemCoffiers);
    const engine::DateTime tick = IdleTick();
    const std::string saved = store.GetString(SavedValueName::PreviousIdleTimer);
    // With no saved time the count begins now, so a new player starts with nothing accrued.
    _lastIdleIncrement = saved.empty() ? tick : RewardTimes::Read(saved);
    if (tick != _lastIdleIncrement) AccrueIdle(tick);
    _lastIdleIncrement = tick;
    // The coffers and the time they were filled up to are saved together. Saving one without the
    // other would count the same minutes twice or lose them at the next start.
    store.SetInt(SavedValueName::CurrentCoinCoffiers, _currentIdleCoinCoffiers);
    store.SetInt(SavedValueName::CurrentGemCoffiers, _currentIdleGemCoffiers);
    store.SetString(SavedValueName::PreviousIdleTimer, RewardTimes::Write(_lastIdleIncrement));
    store.Save();
}

void RewardsManager::UpdateIdleChest() {
    const engine::DateTime tick = IdleTick();
    if (tick == _lastIdleIncrement) return;
    // Refreshed before accruing, so a newly reached level section takes effect with this step.
    UpdateIdleChestRates();
    AccrueIdle(tick);
    _lastIdleIncrement = tick;
    ISaveManager& store = Store();
    store.SetInt(SavedValueName::CurrentCoinCoffiers, _currentIdleCoinCoffiers);
    store.SetInt(SavedValueName::CurrentGemCoffiers, _currentIdleGemCoffiers);
    store.SetString(SavedValueName::PreviousIdleTimer, RewardTimes::Write(_lastIdleIncrement));
    store.Save();
}

// The coins alone decide; the gem coffer is not looked at. A chest whose capacity is 0 counts as
// full here, while IdleProgress reports 0 for it.
bool RewardsManager::IdleChestAtCapacity() const {
    return _currentIdleCoinCoffiers >= idleChestCapacity * _currentIdleCoinRate;
}

float RewardsManager::IdleProgress() const {
    const int capacity = idleChestCapacity * _currentIdleCoinRate;
    if (capacity <= 0) return 0.0f;  // a chest that holds nothing is not filling
    // 120 coins in a chest for 480 give 0.25.
    return static_cast<float>(_currentIdleCoinCoffiers) / static_cast<float>(capacity);
}

int RewardsManager::GetIdleTimeRemaining() const {
    return RewardTimes::SecondsUntil(_lastIdleIncrement.AddHours(idleChestCapacity));
}

void RewardsManager::ClaimIdleChest(bool addMultiplier) {
    // With both coffers empty there is no save, sound, mission progress or event.
    if (_currentIdleCoinCoffiers <= 0 && _currentIdleGemCoffiers <= 0) return;
    // The multiplier triples the coins but not the gems. Both amounts are copied here because the
    // coffers are set to zero before the payment is made.
    const int coins = addMultiplier ? _currentIdleCoinCoffiers * 3 : _currentIdleCoinCoffiers;
    const int gems = _currentIdleGemCoffiers;
    const int capacity = idleChestCapacity * _currentIdleCoinRate;
    ISaveManager& store = Store();
    InventoryManager* inventory = Inventory();
    // Both coffers are emptied in the one save that pays them, so no save holds a paid coffer still full
    // nor a balance without both of its payments.
    _currentIdleCoinCoffiers = 0;
    _currentIdleGemCoffiers = 0;
    store.SetInt(SavedValueName::CurrentCoinCoffiers, 0);
    store.SetInt(SavedValueName::CurrentGemCoffiers, 0);
    if (inventory != nullptr) {
        inventory->AddToCurrencies({{coins, Currency::Coins}, {gems, Currency::Gems}}, CurrencyPlacement::idleChest);
    }
    store.Save();
    // Comes after the save and counts the coins as paid, so a tripled claim of 100 advances the
    // mission by 300.
    if (MissionManager* missions = Missions()) missions->AddToMissionProgress(Missions::CoinsFromIdle, coins, true);
    engine::Audio::Player().Play("UI_MMChestCollect");
    const std::map<std::string, std::string> received{{"Coins", fmt::format("Currency:GRIND:{}", coins)},
                                                      {"Gems", fmt::format("Currency:PREMIUM:{}", gems)}};
    // The check avoids a division by zero when the coin rate is 0.
    const float full = capacity > 0 ? static_cast<float>(coins) / static_cast<float>(capacity) : 0.0f;
    AnalyticsManager::SendAnalyticsEvent("idleClaimed", received, engine::Json{{"idlePercentageFull", full}}, true);
}

// Does nothing unless DevStatus allows it. Both coffers are set to their capacity at the rates
// last worked out, and the idle time is not moved.
void RewardsManager::DebugFillIdleChest() {
    if (!DevStatus("DebugFillIdleChest")) return;
    _currentIdleCoinCoffiers = idleChestCapacity * _currentIdleCoinRate;
    _currentIdleGemCoffiers = idleChestCapacity * _currentIdleGemRate;
    ISaveManager& store = Store();
    store.SetInt(SavedValueName::CurrentCoinCoffiers, _currentIdleCoinCoffiers);
    store.SetInt(SavedValueName::CurrentGemCoffiers, _currentIdleGemCoffiers);
    store.Save();
}
