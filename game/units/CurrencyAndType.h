#pragma once
// An amount of one currency, such as a unit's sell price at one rank. The inventory owns the currencies;
// the enumeration lives here until the inventory lands.

#include "engine/core/EnumNames.h"

#define THORNVALE_CURRENCIES(X) X(Coins, 0) X(Gems, 1) X(StableExpansion, 2)
THORNVALE_ENUM(Currency, int, THORNVALE_CURRENCIES)

struct CurrencyAndType {
    int amount = 0;
    Currency type = Currency::Coins;
    constexpr bool operator==(const CurrencyAndType&) const = default;
};
