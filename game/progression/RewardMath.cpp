#include "game/progression/RewardMath.h"

#include <algorithm>
#include <cmath>

#include "game/progression/Currency.h"

namespace RewardMath {

int ScaleCurrency(int amount, float factor) { return CurrencyMath::WholeProduct(amount, factor); }

int CardPrice(const CardCostCurve& cost, int cardsBought) {
    // A stretch of no purchases has no fraction to walk (and no divisor): the price is the final one
    // from the start, whatever the curve says.
    if (cost.purchasesToReachFinal <= 0) return cost.finalCost * cost.purchaseMultiplier;
    const float t = static_cast<float>(cardsBought) / static_cast<float>(cost.purchasesToReachFinal);
    const float c = cost.curve.Evaluate(t);
    if (c >= 1.0f) return cost.finalCost * cost.purchaseMultiplier;
    const int difference = cost.finalCost - cost.initialCost;
    const float v = 2.0f * (static_cast<float>(cost.initialCost) + c * static_cast<float>(difference));
    const double r = std::round(static_cast<double>(v));  // halves away from zero
    return static_cast<int>(r * 0.5 * static_cast<double>(cost.purchaseMultiplier));
}

AnimalRarity RarityForDraw(std::span<const int> weights, int draw) {
    int threshold = 100;
    // Weights past the last rarity have no rarity to give.
    const std::size_t count = std::min(weights.size(), engine::EnumCount<AnimalRarity>());
    for (std::size_t i = 0; i < count; ++i) {
        threshold -= weights[i];
        if (draw >= threshold) return static_cast<AnimalRarity>(static_cast<int>(i));
    }
    return AnimalRarity::Normal;
}

int WeightedIndexForDraw(std::span<const float> weights, float draw) {
    if (weights.empty()) return -1;
    float rest = draw;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        rest -= weights[i];
        if (rest <= 0.0f) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

}  // namespace RewardMath
