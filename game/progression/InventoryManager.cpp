/*
 * Keeps currency balances and chest counts in memory, with their stored values alongside, and
 * moves the round's rewards from a pot into the balances. Earnings pass through Earn, which
 * changes the balance, updates the lifetime totals and stores both; its callers then save once for
 * the whole operation. For the pot, _bankedThisRound records how much of _rewardsThisRound the
 * balance already contains, so only the difference is ever still to be paid. BankRewardsThisRound
 * pays that difference without saving, and EndRound pays the rest, settles the lifetime figures
 * and clears both arrays.
 */
#include "game/progression/InventoryManager.h"

#include <exception>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/Services.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/RewardsManager.h"
#include "game/screens/UI_CurrencyPanel.h"
#include "game/screens/UI_HUD.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"

namespace {

// Indexed by the currency's numeric value, so the order must match the Currency enum. A currency
// added to the enum needs its key here too: a list that is too short still compiles and fills the
// remaining places with a default key.
constexpr std::array<SavedValueName, InventoryManager::CurrencyCount> BalanceKeys{
    SavedValueName::Coins, SavedValueName::Gems, SavedValueName::StableExpansion};

// Null when there is no UI manager or no panel, in which case a refresh is simply skipped.
UI_CurrencyPanel* CurrencyPanel() {
    ::UIManager* ui = MasterManager::UIManager();
    return ui != nullptr ? ui->currencyPanel.Get() : nullptr;
}

void RefreshCurrencyPanel() {
    if (UI_CurrencyPanel* panel = CurrencyPanel()) panel->UpdateCurrencyOnScreen();
}

// Adds amount at the placement's position of a saved per-place total, lengthening it as needed.
void AddToLifetimeArray(ISaveManager& save, SavedValueName name, CurrencyPlacement placement, int amount) {
    std::shared_ptr<std::vector<int>> totals = save.GetJson<std::vector<int>>(name);
    // Nothing stored yet counts as an empty list.
    if (!totals) totals = std::make_shared<std::vector<int>>();
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(placement));
    // With three totals saved and a placement of value 5, the list grows to six entries: positions
    // 3 and 4 become 0 and position 5 receives the amount. Positions are the enum's values, so
    // renumbering the placements would attach saved totals to the wrong places.
    if (totals->size() <= at) totals->resize(at + 1, 0);
    (*totals)[at] += amount;
    save.SetJson(name, totals);
}

}  // namespace

ISaveManager& InventoryManager::Save() const { return _save != nullptr ? *_save : MasterManager::SaveManager(); }

// Does no range check: a negative value would wrap to a huge index. Callers that take a currency
// from outside test Valid first.
std::size_t InventoryManager::Index(Currency currency) {
    return static_cast<std::size_t>(engine::ToUnderlying(currency));
}

bool InventoryManager::Valid(Currency currency) {
    const int value = engine::ToUnderlying(currency);
    return value >= 0 && value < CurrencyCount;
}

// Overwrites the balances and chest counts in memory with the stored ones, so it must run before
// anything is added to them. The pot and its banked share are left alone.
void InventoryManager::Initialise() {
    ISaveManager& save = Save();
    if (_hasInitialised) {
        // Balances are stored after every change, so a second call reads back what memory holds, unless
        // the store was started again (the developer fast-forward), whose empty balances must win.
        for (std::size_t c = 0; c < BalanceKeys.size(); ++c) _currencies[c] = save.GetInt(BalanceKeys[c]);
        _chests[0] = save.GetInt(SavedValueName::BasicChests);
        _chests[1] = save.GetInt(SavedValueName::EpicChests);
        return;
    }
    for (std::size_t c = 0; c < BalanceKeys.size(); ++c) _currencies[c] = save.GetInt(BalanceKeys[c]);
    // Only two chest types have a stored count; an entry for another type would start at 0.
    _chests = {};
    _chests[0] = save.GetInt(SavedValueName::BasicChests);
    _chests[1] = save.GetInt(SavedValueName::EpicChests);
    // The pot starts empty with the component; what a round added before this first call (EndRound
    // initialising on demand) stays in it to be committed.
    RefreshCurrencyPanel();
    _hasInitialised = true;
}

// An unknown currency reads as a balance of 0, so a positive price in it can never be met.
int InventoryManager::GetAmountOfCurrency(Currency currency) const {
    return Valid(currency) ? _currencies[Index(currency)] : 0;
}

bool InventoryManager::HasEnoughCurrency(int amount, Currency currency, bool showPopupIfEmpty) {
    if (GetAmountOfCurrency(currency) >= amount) return true;
    // Only coins and gems lead to the mini store. Being short of StableExpansion just returns
    // false, without popup or sound.
    if (showPopupIfEmpty && (currency == Currency::Coins || currency == Currency::Gems)) {
        OpenMiniStore(currency);
        if (!MasterManager::Quitting()) engine::Audio::Player().Play("SFX_FriendlyDeath");
    }
    return false;
}

// Puts the balance in the store but does not save, so that callers can combine several changes in
// one save. The currency must be valid.
void InventoryManager::StoreBalance(Currency currency) { Save().SetInt(BalanceKeys[Index(currency)], _currencies[Index(currency)]); }

void InventoryManager::AddToCurrencies(int amount, Currency currency, CurrencyPlacement placement,
                                       bool updateOnScreen, const std::string& audioToPlay, bool delayAnalytics) {
    // delayAnalytics only moves the send by a frame; the lifetime totals it updates are saved values, so
    // they stay with the balance and go out in the same save.
    (void)delayAnalytics;
    // Earn returns false for an amount of 0 or an unknown currency; then there is no save, no
    // sound and no panel refresh.
    if (Earn(amount, currency, placement)) {
        Save().Save();
        if (updateOnScreen && !MasterManager::Quitting()) {
            // An empty audioToPlay means the currency's own sound, not silence.
            PlayAndRefresh(!audioToPlay.empty() ? audioToPlay : currencyGetSounds[Index(currency)]);
        }
    }
}

void InventoryManager::AddToCurrencies(std::initializer_list<CurrencyAndType> amounts, CurrencyPlacement placement,
                                       bool updateOnScreen) {
    std::string sound;
    bool earned = false;
    for (const CurrencyAndType& entry : amounts) {
        if (!Earn(entry.amount, entry.type, placement)) continue;
        earned = true;
        // One sound stands for the whole claim: the first non-empty one among the entries that
        // were earned. For 0 coins and 5 gems the coin entry is skipped above and the gem sound
        // plays.
        if (sound.empty()) sound = currencyGetSounds[Index(entry.type)];
    }
    if (!earned) return;
    Save().Save();
    if (updateOnScreen && !MasterManager::Quitting()) PlayAndRefresh(sound);
}

// Leaves the save to the caller. That lets the list version of AddToCurrencies apply every entry
// first and write them all together.
bool InventoryManager::Earn(int amount, Currency currency, CurrencyPlacement placement) {
    if (amount == 0 || !Valid(currency)) return false;
    _currencies[Index(currency)] += amount;
    SendLifetimeAnalytics(amount, currency, placement, true);
    StoreBalance(currency);
    return true;
}

bool InventoryManager::RemoveFromCurrencies(int amount, Currency currency, CurrencyPlacement placement) {
    if (amount <= 0 || !Valid(currency)) {
        Logger::DebugLogError(*this,
                              fmt::format("RemoveFromCurrencies refused the amount {} of {} at {}: a price must be "
                                          "positive.",
                                          amount, engine::EnumName(currency), engine::EnumName(placement)),
                              true);
        return false;
    }
    // A short balance may open the mini store as a side effect of this check. Nothing has been
    // changed at that point, so the purchase can be tried again.
    if (!HasEnoughCurrency(amount, currency, true)) return false;
    _currencies[Index(currency)] -= amount;
    StoreBalance(currency);
    SendLifetimeAnalytics(amount, currency, placement, false);
    // Comes after both the balance and the lifetime totals are stored, so one save carries the two
    // together.
    Save().Save();
    if (!MasterManager::Quitting()) PlayAndRefresh(currencyLoseSounds[Index(currency)]);
    return true;
}

void InventoryManager::PlayAndRefresh(const std::string& sound) {
    if (!sound.empty()) engine::Audio::Player().Play(sound);
    RefreshCurrencyPanel();
}

void InventoryManager::SendLifetimeAnalytics(int amount, Currency currency, CurrencyPlacement placement,
                                             bool earned) {
    // StableExpansion has no lifetime figures or events. Past this line the currency is coins or
    // gems, which is why one bool is enough to choose all the names below.
    if (currency == Currency::StableExpansion) return;
    const bool gems = currency == Currency::Gems;
    engine::Json parameters = engine::Json::object();
    parameters["itemAmount"] = amount;
    parameters["placementId"] = std::string(engine::EnumName(placement));
    const char* event = earned ? (gems ? "gemsEarned" : "coinsEarned") : (gems ? "gemsSpent" : "coinsSpent");
    AnalyticsManager::SendDDNAEvent(event, parameters, true);
    ISaveManager& save = Save();
    // A corrupt saved total must not stop a payment: it is reported and the balance still moves.
    try {
        // Earnings feed both a grand total and a total per placement; spending has only the totals
        // per placement.
        if (earned) {
            const SavedValueName lifetime = gems ? SavedValueName::LifetimeGems : SavedValueName::LifetimeCoins;
            save.SetInt(lifetime, save.GetInt(lifetime) + amount);
        }
        const SavedValueName perPlace =
            earned ? (gems ? SavedValueName::LifetimeGemsEarnedArray : SavedValueName::LifetimeCoinsEarnedArray)
                   : (gems ? SavedValueName::LifetimeGemsSpentArray : SavedValueName::LifetimeCoinsSpentArray);
        AddToLifetimeArray(save, perPlace, placement, amount);
    } catch (const std::exception& error) {
        Logger::DebugLogWarning(*this, std::string("The lifetime currency totals could not be updated: ") + error.what());
    }
}

// ---------------------------------------------------------------- the round's pot

void InventoryManager::AddToRewardsThisRound(int amount, Currency currency, bool showRewards) {
    // Amounts in the pot are not saved, and the balance does not move until the round is banked or
    // ended.
    if (amount == 0 || !Valid(currency)) return;
    _rewardsThisRound[Index(currency)] += amount;
    if (!MasterManager::Quitting() && !currencyGetSounds[Index(currency)].empty()) {
        engine::Audio::Player().Play(currencyGetSounds[Index(currency)]);
    }
    // This condition covers only the HUD's figure; the sound above plays whether or not the
    // rewards are shown.
    if (showRewards && PanelManager::IsPanelEnabled(PanelID::HUD)) {
        if (::UIManager* ui = MasterManager::UIManager()) {
            if (UI_HUD* hud = ui->uiHud.Get()) hud->UpdateCoins();
        }
    }
}

void InventoryManager::TripleRewardsThisRound() {
    _rewardsThisRound[Index(Currency::Coins)] *= 3;
    // A banked amount in any currency marks the round as banked. If nothing was banked, tripling
    // the pot is enough, because the later bank or EndRound pays the tripled figure.
    const bool banked = _bankedThisRound != std::array<int, CurrencyCount>{};
    if (!banked) return;
    // The round was already banked by its win: the extra coins are banked and saved at once, so an ad
    // watched for them is not lost to a kill before the round ends.
    BankRewardsThisRound(nullptr);
    Save().Save();
}

int InventoryManager::GetRewardsThisRound(Currency currency, bool isChallengeLevel) const {
    (void)isChallengeLevel;
    return Valid(currency) ? _rewardsThisRound[Index(currency)] : 0;
}

int InventoryManager::GetBankedRewardsThisRound(Currency currency) const {
    return Valid(currency) ? _bankedThisRound[Index(currency)] : 0;
}

void InventoryManager::BankRewardsThisRound(const Level* level) {
    (void)level;
    // Must come before the additions below: Initialise reloads the balances from the store, and a
    // later call would wipe out what was just credited.
    if (!_hasInitialised) Initialise();
    for (std::size_t c = 0; c < _rewardsThisRound.size(); ++c) {
        // Only the part not yet paid moves. With 100 coins in the pot and 100 banked, tripling
        // makes the pot 300, so 200 are paid and the banked figure becomes 300. A second call then
        // finds 0 and changes nothing.
        const int unbanked = _rewardsThisRound[c] - _bankedThisRound[c];
        if (unbanked == 0) continue;
        _currencies[c] += unbanked;
        // Must grow together with the balance; otherwise the next bank or EndRound would pay the
        // same amount again.
        _bankedThisRound[c] += unbanked;
        Save().SetInt(BalanceKeys[c], _currencies[c]);
    }
}

// A challenge takes precedence over a boss: a challenge level with a boss still counts as
// challengeLevel. Without a level the round counts as campaignLevel.
CurrencyPlacement InventoryManager::RoundPlacement(const Level* level) {
    if (level == nullptr) return CurrencyPlacement::campaignLevel;
    if (level->challengeLevel != ChallengeLevel::None) return CurrencyPlacement::challengeLevel;
    return level->hasBoss ? CurrencyPlacement::bossBattle : CurrencyPlacement::campaignLevel;
}

void InventoryManager::Credit(int amount, Currency currency, CurrencyPlacement placement) {
    AddToCurrencies(amount, currency, placement, true, "", false);
}

void InventoryManager::EndRound(const Level* level) {
    if (!_hasInitialised) {
        Logger::DebugLog(*this, "InventoryManager has not been initialised from EndRound(), doing so now");
        Initialise();
    }
    const CurrencyPlacement placement = RoundPlacement(level);
    ISaveManager& save = Save();
    for (std::size_t c = 0; c < _rewardsThisRound.size(); ++c) {
        const auto currency = static_cast<Currency>(c);
        const int pot = _rewardsThisRound[c];
        // A currency with an empty pot is skipped, including its save.
        if (pot == 0) continue;
        const int banked = _bankedThisRound[c];
        if (banked != 0) {
            // Already in the balance and saved with the win: only the lifetime figures are still owed.
            SendLifetimeAnalytics(banked, currency, placement, true);
        }
        // With 130 in the pot and 100 banked, the lifetime figures get 100 above and 30 through
        // this credit, 130 in all, while the balance grows by just 30.
        Credit(pot - banked, currency, placement);
        _rewardsThisRound[c] = 0;
        _bankedThisRound[c] = 0;
        // When the whole pot was banked, the credit above is 0 and saves nothing. This store and
        // save are then what write the lifetime totals just updated.
        StoreBalance(currency);
        save.Save();
    }
    // Also resets the entries that the loop skipped, so the next round starts with nothing marked
    // as banked.
    _bankedThisRound = {};

    if (!MasterManager::Quitting() && RemoteSettingsManager::Initialised()) {
        if (RemoteSettingsManager::GetBool("SendLifetimeGemsEarnedEvent")) {
            AnalyticsManager::SendDDNAEvent("lifetimeGemsEarned", engine::Json::object(), true);
        }
        if (RemoteSettingsManager::GetBool("SendLifetimeCoinsEarnedEvent")) {
            AnalyticsManager::SendDDNAEvent("lifetimeCoinsEarned", engine::Json::object(), true);
        }
    }

    const int count = save.GetInt(SavedValueName::TotalBattlesPlayed);
    int every = AnalyticsManager::RemoteConfig().GetInt(RemoteParameter::CloudSave_AutoSavePerLevels);
    // Zero has to be replaced before the remainder below, since dividing by zero is undefined.
    if (every == 0) {
        Logger::DebugLogWarning(*this, fmt::format("CloudSave_AutoSavePerLevels is 0; uploading every {} battles.",
                                                   DefaultAutoSavePerLevels));
        every = DefaultAutoSavePerLevels;
    }
    // Tests the count from before this battle. With an interval of 5, an upload is tried at counts
    // 0, 5 and 10, so the very first battle triggers one.
    if (count % every == 0) MasterManager::CloudSaveManager().TrySaveInCloud(false);
    // Stored after the last save in this method, so the new count waits for a later save to be
    // written.
    save.SetInt(SavedValueName::TotalBattlesPlayed, count + 1);
}

// ---------------------------------------------------------------- chests

void InventoryManager::AddToChests(int amount, ChestTypes type) {
    if (amount == 0) return;
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(type));
    // A type outside the array is ignored; a negative value becomes a very large index and is
    // caught by the same test.
    if (at >= _chests.size()) return;
    // Only going from none to some starts a timer. Adding 2 chests to 0 starts one, and adding
    // another to those 2 does not. The test must precede the addition, which would hide the empty
    // state.
    if (_chests[at] == 0) {
        if (::RewardsManager* rewards = MasterManager::RewardsManager()) rewards->StartNewChest(type);
    }
    _chests[at] += amount;
    if (type == ChestTypes::BasicChest) Save().SetInt(SavedValueName::BasicChests, _chests[at]);
    if (type == ChestTypes::EpicChest) Save().SetInt(SavedValueName::EpicChests, _chests[at]);
}

bool InventoryManager::RemoveFromChests(int amount, ChestTypes type) {
    // Has to be refused before the count check: any count of 0 or more is at least -1, so the
    // check would pass and subtracting -1 would add a chest.
    if (amount < 0) {
        Logger::DebugLogError(*this, fmt::format("RemoveFromChests refused the amount {}.", amount), true);
        return false;
    }
    if (!HasEnoughChests(amount, type)) return false;
    // Returns before the array is indexed. Below this line the amount is positive and covered by
    // the count, which also proves that the type is in range, because an unknown type counts as 0.
    if (amount == 0) return true;
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(type));
    _chests[at] -= amount;
    if (type == ChestTypes::BasicChest) Save().SetInt(SavedValueName::BasicChests, _chests[at]);
    if (type == ChestTypes::EpicChest) Save().SetInt(SavedValueName::EpicChests, _chests[at]);
    return true;
}

bool InventoryManager::HasEnoughChests(int amount, ChestTypes type) const { return GetAmountOfChests(type) >= amount; }

// Unknown types count as 0 instead of reading past the array; RemoveFromChests relies on this.
int InventoryManager::GetAmountOfChests(ChestTypes type) const {
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(type));
    return at < _chests.size() ? _chests[at] : 0;
}

void InventoryManager::OpenMiniStore(Currency currency) {
    PopupInfo request(PopupIDs::MiniStore);
    // The payload tells the popup which currency the player was short of, or asked for.
    request.payload = currency;
    PopupManager::ShowOrEnqueuePopup(std::move(request), false);
}
