#pragma once
// Currencies and the round's reward pot; a stand-in until the economy lands. It keeps balances so that
// callers that test for enough currency can be driven, and the pot per currency so that battles can be
// checked.

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/StandIn.h"
#include "game/progression/ChestTypes.h"
#include "game/progression/Currency.h"
#include "game/progression/Level.h"
#include "game/units/CurrencyAndType.h"

class InventoryManager final : public StandInManager {
public:
    std::array<int, 3> balances{};  // by Currency

    void Initialise() { Record("Initialise"); }
    void EndRound(const Level* level) {
        Record(level != nullptr ? "EndRound " + std::to_string(level->levelIndex) : "EndRound");
        _rewardsThisRound = {};
    }

    [[nodiscard]] bool HasEnoughCurrency(int amount, Currency currency, bool showPopupIfEmpty) {
        Record("HasEnoughCurrency " + std::to_string(amount) + " " + Name(currency) +
               (showPopupIfEmpty ? " popup" : ""));
        return Balance(currency) >= amount;
    }
    bool RemoveFromCurrencies(int amount, Currency currency, CurrencyPlacement placement) {
        Record("RemoveFromCurrencies " + std::to_string(amount) + " " + Name(currency) + " " +
               std::string(engine::EnumName(placement)));
        if (Balance(currency) < amount) return false;
        Balance(currency) -= amount;
        return true;
    }

    // Recorded always; nothing more for 0, else the amount joins the round's pot (not the balance).
    void AddToRewardsThisRound(int amount, Currency currency, bool showRewards) {
        Record("AddToRewardsThisRound " + std::to_string(amount) + " " + Name(currency) +
               (showRewards ? " shown" : ""));
        if (amount == 0) return;
        _rewardsThisRound[Index(currency)] += amount;
    }
    [[nodiscard]] int GetRewardsThisRound(Currency currency, bool isChallengeLevel = false) const {
        (void)isChallengeLevel;
        return _rewardsThisRound[Index(currency)];
    }

private:
    static std::string Name(Currency currency) { return std::string(engine::EnumName(currency)); }
    static std::size_t Index(Currency currency) { return static_cast<std::size_t>(engine::ToUnderlying(currency)); }
    int& Balance(Currency currency) { return balances[Index(currency) % balances.size()]; }

    std::array<int, engine::EnumCount<Currency>()> _rewardsThisRound{};

public:
    // --- added for army ---
    // Recorded always; nothing more for 0, else the amount joins the balance.
    void AddToCurrencies(int amount, Currency currency, CurrencyPlacement placement, bool updateOnScreen,
                         const std::string& audioToPlay, bool delayAnalytics) {
        (void)audioToPlay;
        (void)delayAnalytics;
        Record("AddToCurrencies " + std::to_string(amount) + " " + Name(currency) + " " +
               std::string(engine::EnumName(placement)) + (updateOnScreen ? " shown" : ""));
        if (amount == 0) return;
        Balance(currency) += amount;
    }
    // --- added for battle flow ---
public:
    int amountOfCurrencies = engine::EnumCount<Currency>();
    int amountOfChests = 2;  // the chests the inventory keeps: basic and epic
    std::array<int, engine::EnumCount<ChestTypes>()> chests{};
    // Recorded always; nothing more for 0.
    void AddToChests(int amount, ChestTypes type) {
        Record("AddToChests " + std::to_string(amount) + " " + std::string(engine::EnumName(type)));
        chests[static_cast<std::size_t>(engine::ToUnderlying(type)) % chests.size()] += amount;
    }
    [[nodiscard]] int GetAmountOfCurrency(Currency currency) { return Balance(currency); }
    // --- added for rewards ---
    [[nodiscard]] int GetAmountOfChests(ChestTypes type) const {
        return chests[static_cast<std::size_t>(engine::ToUnderlying(type)) % chests.size()];
    }
    [[nodiscard]] bool HasEnoughChests(int amount, ChestTypes type) const { return GetAmountOfChests(type) >= amount; }
    // Recorded always; false without change when short.
    bool RemoveFromChests(int amount, ChestTypes type) {
        Record("RemoveFromChests " + std::to_string(amount) + " " + std::string(engine::EnumName(type)));
        if (!HasEnoughChests(amount, type)) return false;
        chests[static_cast<std::size_t>(engine::ToUnderlying(type)) % chests.size()] -= amount;
        return true;
    }
    // --- end of the part added for rewards ---
};
