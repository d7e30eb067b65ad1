#pragma once
// The game's currencies, and where currency was earned or spent.

#include "engine/core/EnumNames.h"

#define THORNVALE_CURRENCIES(X) X(Coins, 0) X(Gems, 1) X(StableExpansion, 2)
THORNVALE_ENUM(Currency, int, THORNVALE_CURRENCIES)

// Where currency was earned or spent; the economy adds the other places.
#define THORNVALE_CURRENCY_PLACEMENTS(X)                                 \
    X(none, 0) /* --- added for army --- */ X(sellUnit, 17) \
    /* --- added for store --- */ X(iapPurchase, 7) X(coinPack, 16) X(storeAdWatch, 18)
THORNVALE_ENUM(CurrencyPlacement, int, THORNVALE_CURRENCY_PLACEMENTS)
