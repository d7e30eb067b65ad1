#pragma once
// The arithmetic of the reward economy, kept apart from the managers so that it can be checked on its
// own: currency amounts scaled by tuning factors, the card price curve, the rarity draw and the
// weighted pick of the spin wheel.

#include <span>

#include "engine/core/AnimationCurve.h"
#include "game/units/UnitEnums.h"

namespace RewardMath {

// The one currency scaling rule of the game (CurrencyMath::WholeProduct): exact decimal products stay whole.
[[nodiscard]] int ScaleCurrency(int amount, float factor);

// The designers' card price curve.
struct CardCostCurve {
    engine::AnimationCurve curve;  // purchase fraction -> cost fraction; 1 or more is the final price
    int initialCost = 0;
    int finalCost = 0;
    int purchasesToReachFinal = 1;
    int purchaseMultiplier = 1;
};
// The coin price of the next card after `cardsBought` cards. Below the final price it moves in half-coin
// steps (halves rounded away from zero) before the multiplier, and an odd multiplier drops the half.
[[nodiscard]] int CardPrice(const CardCostCurve& cost, int cardsBought);

// The rarity of a draw r in 0..99 against weights in percent by rarity: a threshold starts at 100 and
// drops by each weight in turn; the first rarity with r at or above it wins, Normal when none does.
[[nodiscard]] AnimalRarity RarityForDraw(std::span<const int> weights, int draw);

// The index of the first weight at which r (in [0, total]) has been used up, walking the weights in
// order; the last index when rounding leaves some over. -1 for no weights.
[[nodiscard]] int WeightedIndexForDraw(std::span<const float> weights, float draw);

}  // namespace RewardMath
