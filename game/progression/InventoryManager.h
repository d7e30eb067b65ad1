#pragma once
// Currencies and the round's reward pot; a stand-in until the economy lands. The pot is kept per
// currency so that battles can be checked.

#include <array>
#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/StandIn.h"
#include "game/progression/Level.h"
#include "game/units/CurrencyAndType.h"

class InventoryManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void EndRound(const Level* level) {
        Record(level != nullptr ? "EndRound " + std::to_string(level->levelIndex) : "EndRound");
        _rewardsThisRound = {};
    }

    // Nothing for 0; else the amount joins the round's pot (not the balance).
    void AddToRewardsThisRound(int amount, Currency currency, bool showRewards) {
        if (amount == 0) return;
        Record("AddToRewardsThisRound " + std::to_string(amount) + " " + std::string(engine::EnumName(currency)) +
               (showRewards ? " shown" : ""));
        _rewardsThisRound[Index(currency)] += amount;
    }
    [[nodiscard]] int GetRewardsThisRound(Currency currency, bool isChallengeLevel = false) const {
        (void)isChallengeLevel;
        return _rewardsThisRound[Index(currency)];
    }

private:
    static std::size_t Index(Currency currency) { return static_cast<std::size_t>(engine::ToUnderlying(currency)); }

    std::array<int, engine::EnumCount<Currency>()> _rewardsThisRound{};
};
