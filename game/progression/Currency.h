#pragma once
// The game's currencies, where currency was earned or spent, and the one rule for turning a scaled
// amount of currency into whole units.

#include <cmath>
#include <cstdint>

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

// amount × factor truncated toward zero, with the factor read to six decimals first. Factors come from
// tuning as single-precision numbers, so 1.3 arrives as 1.29999995: a plain product would pay 1949 for
// 1500 × 1.3. Reading the factor as the decimal it was written as keeps exact products whole
// (1500 × 1.3 = 1950) while a fractional one still truncates (12 × 1.3 = 15.6 gives 15).
[[nodiscard]] inline int WholeProduct(int amount, double factor) {
    if (!std::isfinite(factor)) return 0;
    constexpr double Limit = 1.0e9;  // far past any tuning value; keeps the micro-units within 64 bits
    const double clamped = factor > Limit ? Limit : (factor < -Limit ? -Limit : factor);
    const auto micros = static_cast<std::int64_t>(std::llround(clamped * 1'000'000.0));
    // amount × micros ÷ 10^6 in two pieces that each fit in 64 bits; both share a sign, so truncating the
    // fractional piece truncates the sum toward zero.
    const std::int64_t product = static_cast<std::int64_t>(amount) * (micros / 1'000'000) +
                                 static_cast<std::int64_t>(amount) * (micros % 1'000'000) / 1'000'000;
    if (product > INT32_MAX) return INT32_MAX;
    if (product < INT32_MIN) return INT32_MIN;
    return static_cast<int>(product);
}

}  // namespace CurrencyMath
