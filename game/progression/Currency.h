#pragma once
// The game's currencies, where currency was earned or spent, and the one rule for turning a scaled
// amount of currency into whole units.

#include "engine/core/EnumNames.h"

#define THORNVALE_CURRENCIES(X) X(Coins, 0) X(Gems, 1) X(StableExpansion, 2)
THORNVALE_ENUM(Currency, int, THORNVALE_CURRENCIES)

// Where currency was earned or spent; the member name is sent with the earn and spend events and indexes
// the lifetime per-place totals, so the numbers are fixed.
#define THORNVALE_CURRENCY_PLACEMENTS(X)                                                                        \
    X(none, 0) X(challengeLevel, 1) X(spinWheel, 2) X(bossBattle, 3) X(campaignLevel, 4) X(dailyMission, 5)     \
    X(idleChest, 6) X(iapPurchase, 7) X(vipRewards, 8) X(luckyFind, 9) X(chestEpic, 10) X(chestBasic, 11)       \
    X(dailyDeal, 12) X(newRelease, 13) X(cardPack, 14) X(stableExpansion, 15) X(coinPack, 16) X(sellUnit, 17)    \
    X(storeAdWatch, 18) X(cardPurchase, 19) X(forgeSkip, 20)
THORNVALE_ENUM(CurrencyPlacement, int, THORNVALE_CURRENCY_PLACEMENTS)

namespace CurrencyMath {

// amount × factor truncated toward zero, with the factor taken as the short decimal it was written as.
// Factors come from tuning as single-precision numbers, so 1.3 arrives as 1.29999995: a plain product
// would pay 1949 for 1500 × 1.3. Here exact decimal products stay whole (1500 × 1.3 = 1950) while a
// fractional one still truncates (12 × 1.3 = 15.6 gives 15). A factor that is not finite gives 0;
// results beyond the int range are clamped to it.
[[nodiscard]] int WholeProduct(int amount, float factor);

}  // namespace CurrencyMath
