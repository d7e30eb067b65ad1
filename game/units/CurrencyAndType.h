#pragma once
// An amount of one currency, such as a unit's sell price at one rank.

#include "game/progression/Currency.h"

struct CurrencyAndType {
    int amount = 0;
    Currency type = Currency::Coins;
    constexpr bool operator==(const CurrencyAndType&) const = default;
};
