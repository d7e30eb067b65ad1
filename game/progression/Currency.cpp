/*
 * Multiplies whole amounts by a float factor in integer arithmetic, so binary rounding of the
 * factor does not reach the result. The factor is first turned into decimal digits and a power of
 * ten; the amount is multiplied by the digits, then scaled by the power and clamped to int.
 */
#include "game/progression/Currency.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace CurrencyMath {

namespace {

// A float's shortest decimal text as digits × 10^exponent.
struct Decimal {
    // Carries the sign of the whole number: -0.05 is digits -5 with exponent -2.
    std::int64_t digits = 0;
    int exponent = 0;
};

// Expects a finite value, which WholeProduct checks first. The text "1.3" gives 13 and -1; "1e+10"
// gives 1 and 10.
Decimal ShortestDecimal(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    const std::string_view form(text, static_cast<std::size_t>(written.ptr - text));
    Decimal result;
    bool negative = false;
    bool afterPoint = false;
    std::size_t i = 0;
    if (i < form.size() && form[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < form.size(); ++i) {
        const char c = form[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            result.digits = result.digits * 10 + (c - '0');
            if (afterPoint) --result.exponent;
        } else if (c == 'e') {
            int power = 0;
            std::size_t from = i + 1;
            if (from < form.size() && form[from] == '+') ++from;  // from_chars takes no plus sign
            std::from_chars(form.data() + from, form.data() + form.size(), power);
            result.exponent += power;
            break;
        }
    }
    if (negative) result.digits = -result.digits;
    return result;
}

int ClampToInt(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool OutsideInt(std::int64_t value) {
    return value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min();
}

}  // namespace

int WholeProduct(int amount, float factor) {
    if (!std::isfinite(factor) || amount == 0) return 0;
    const Decimal decimal = ShortestDecimal(factor);
    // At most 2^31 x 10^9: the shortest text of a float has no more than nine digits.
    std::int64_t product = static_cast<std::int64_t>(amount) * decimal.digits;
    if (product == 0) return 0;
    if (decimal.exponent >= 0) {
        // Stops once the product leaves the int range, since clamping settles the result from
        // there. For 3 × 1e10 it ends at 3000000000, which becomes 2147483647.
        for (int e = 0; e < decimal.exponent && !OutsideInt(product); ++e) product *= 10;
        return ClampToInt(product);
    }
    // Past 10^18 the divisor leaves nothing whole of any such product.
    if (decimal.exponent < -18) return 0;
    std::int64_t divisor = 1;
    for (int e = 0; e < -decimal.exponent; ++e) divisor *= 10;
    // 12 × 1.3 arrives as 12 × 13 = 156 over 10, giving 15; -12 gives -15.
    return ClampToInt(product / divisor);  // integer division truncates toward zero
}

}  // namespace CurrencyMath
