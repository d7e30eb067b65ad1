#pragma once
// The player's currency balances, the counts of unopened timed chests and the reward pot of the round
// in progress. Every earn and spend goes through here: balances are mirrored in the save store and saved
// at once, chest counts are stored for the next save, and the pot reaches the balances when the round is
// committed.
//
// A won battle banks the pot (BankRewardsThisRound) before the campaign or challenge advances, so that
// the one save that records the advance also records what the win paid: a process killed between the
// win and the end of the round neither loses the pot nor pays it again. EndRound then credits only what
// joined the pot after the bank.

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/progression/ChestTypes.h"
#include "game/progression/Currency.h"
#include "game/progression/Level.h"
#include "game/units/CurrencyAndType.h"

class ISaveManager;

class InventoryManager final : public engine::Component {
public:
    static constexpr int CurrencyCount = static_cast<int>(engine::EnumCount<Currency>());
    static constexpr int ChestTypeCount = static_cast<int>(engine::EnumCount<ChestTypes>());

    // Editor data: one sound per currency; an empty entry plays nothing.
    std::array<std::string, CurrencyCount> currencyGetSounds{"SFX_CoinGet", "SFX_GemGet", ""};
    std::array<std::string, CurrencyCount> currencyLoseSounds{"SFX_CoinSpend", "SFX_GemSpend", ""};

    const int amountOfCurrencies = CurrencyCount;
    const int amountOfChests = ChestTypeCount;
    // Raised by the currency panel each time it refreshes its texts.
    std::vector<std::function<void()>> onUpdateCurrencies;

    // The save store; the registry's when none is given.
    void SetSaveManager(ISaveManager* save) { _save = save; }

    void Initialise();
    [[nodiscard]] bool HasInitialised() const { return _hasInitialised; }

    [[nodiscard]] int GetAmountOfCurrency(Currency currency) const;
    // balance >= amount; when short on coins or gems with showPopupIfEmpty, the mini store opens on them.
    [[nodiscard]] bool HasEnoughCurrency(int amount, Currency currency, bool showPopupIfEmpty);
    // Nothing for 0; otherwise the balance grows by amount and is saved.
    void AddToCurrencies(int amount, Currency currency, CurrencyPlacement placement, bool updateOnScreen = true,
                         const std::string& audioToPlay = "", bool delayAnalytics = false);
    // Several amounts earned at one placement, as AddToCurrencies each, written by one save: a claim that
    // pays coins and gems reaches the device whole or not at all.
    void AddToCurrencies(std::initializer_list<CurrencyAndType> amounts, CurrencyPlacement placement,
                         bool updateOnScreen = true);
    // False and no change when short, and for an amount that is not positive (a negative price would
    // credit currency).
    bool RemoveFromCurrencies(int amount, Currency currency, CurrencyPlacement placement);

    // The pot: nothing for 0; the balance is not touched.
    void AddToRewardsThisRound(int amount, Currency currency, bool showRewards);
    // The pot's coins × 3; other currencies unchanged. After a bank the extra coins are banked and saved.
    void TripleRewardsThisRound();
    [[nodiscard]] int GetRewardsThisRound(Currency currency, bool isChallengeLevel = false) const;
    // Credits what the pot holds beyond what is already banked to the balances and stores them without
    // saving; the caller's next save (the campaign or challenge advance) writes both together.
    void BankRewardsThisRound(const Level* level);
    [[nodiscard]] int GetBankedRewardsThisRound(Currency currency) const;
    // Commits the round: the pot (less what was banked) to the balances, the lifetime events, the cloud
    // upload every configured number of battles and the battle count. level may be null.
    void EndRound(const Level* level);

    // Nothing for 0; the first chest of a type starts its timer. Stored for the next save.
    void AddToChests(int amount, ChestTypes type);
    // False and no change when short or for a negative amount; true for 0.
    bool RemoveFromChests(int amount, ChestTypes type);
    [[nodiscard]] bool HasEnoughChests(int amount, ChestTypes type) const;
    [[nodiscard]] int GetAmountOfChests(ChestTypes type) const;

    void OpenMiniStore(Currency currency);
    [[nodiscard]] int NumberOfCurrenies() const { return CurrencyCount; }
    [[nodiscard]] int NumberOfChestTypes() const { return ChestTypeCount; }

    // The placement a round's rewards are credited with.
    [[nodiscard]] static CurrencyPlacement RoundPlacement(const Level* level);
    // The built-in cloud-upload interval, used when the remote value is 0.
    static constexpr int DefaultAutoSavePerLevels = 1;

private:
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] static std::size_t Index(Currency currency);
    [[nodiscard]] static bool Valid(Currency currency);
    void StoreBalance(Currency currency);
    void Credit(int amount, Currency currency, CurrencyPlacement placement);
    // The earn without its save; false when there was nothing to earn.
    bool Earn(int amount, Currency currency, CurrencyPlacement placement);
    void SendLifetimeAnalytics(int amount, Currency currency, CurrencyPlacement placement, bool earned);
    void PlayAndRefresh(const std::string& sound);

    ISaveManager* _save = nullptr;
    bool _hasInitialised = false;
    std::array<int, CurrencyCount> _currencies{};
    std::array<int, ChestTypeCount> _chests{};
    std::array<int, CurrencyCount> _rewardsThisRound{};
    std::array<int, CurrencyCount> _bankedThisRound{};
};
