/*
 * ChangeType picks one conversion at compile time from the source and target types, and the detail
 * helpers parse text and check ranges. The order of its branches matters: bool is an integral type
 * in C++, so it is handled before the general number cases. Unreadable text throws
 * std::invalid_argument, a whole-number target that cannot hold the value throws
 * std::overflow_error, and an unsupported pair of types does not compile.
 */
#pragma once
// General value conversion between numbers of any kind, truth values and texts, the way loosely typed
// data (table cells, remote values) is converted: numbers round to the nearest whole number, halves to
// even; texts are read in the invariant culture. A value that cannot be converted throws.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace TWUtils {

namespace detail {

// The result is a view into the caller's text, so it lives no longer than that text; all blanks
// give an empty view.
inline std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only the letters A to Z, so the result does not depend on the locale.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Leaves bool out, so that truth values cannot slip into the numeric parsing and formatting.
template <typename T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

[[noreturn]] inline void ThrowFormat(std::string_view text) {
    throw std::invalid_argument(fmt::format("The text '{}' is not in a correct format.", text));
}

[[noreturn]] inline void ThrowOverflow() {
    throw std::overflow_error("Value was either too large or too small for the target type.");
}

// Whole number from a floating value, rounding halves to even; NaN and values outside T throw.
template <std::integral T, std::floating_point F>
T RoundToIntegral(F value) {
    // NaN must be caught first: its comparisons are all false, so it would pass the range check
    // below and reach the cast.
    if (std::isnan(value)) ThrowOverflow();
    F rounded = std::round(value);
    // std::round moves halves away from zero, so an odd result from a half goes one step back: 2.5
    // gives 3, then 2; 3.5 gives 4 and stays; -2.5 gives -3, then -2.
    if (std::fabs(value - std::trunc(value)) == F(0.5) && std::fmod(rounded, F(2)) != F(0)) {
        rounded -= std::copysign(F(1), value);
    }
    // Compare in long double so that the limits themselves are exact.
    const auto wide = static_cast<long double>(rounded);
    // The rounded value is what gets checked: for an unsigned 8-bit target 255.4 becomes 255 and
    // fits, while 255.5 becomes 256 and throws.
    if (wide < static_cast<long double>(std::numeric_limits<T>::min()) ||
        wide > static_cast<long double>(std::numeric_limits<T>::max())) {
        ThrowOverflow();
    }
    return static_cast<T>(rounded);
}

template <std::integral T, std::integral U>
T NarrowIntegral(U value) {
    // Compares by value across signedness, so -1 for an unsigned target throws instead of wrapping
    // to a large number.
    if (!std::in_range<T>(value)) ThrowOverflow();
    return static_cast<T>(value);
}

template <Number T>
T ParseNumber(std::string_view original) {
    std::string_view text = TrimBlanks(original);
    // std::from_chars does not accept a leading plus sign, so it is removed here; a lone "+" then
    // counts as empty.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) ThrowFormat(original);
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        // The general form takes plain and exponent notation, so "1e3" reads as 1000.
        result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    } else {
        // Reads decimal digits only: "12.5" stops at the point and is refused below, not rounded.
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    }
    if (result.ec == std::errc::result_out_of_range) ThrowOverflow();
    // The whole text must be used up, otherwise "12abc" would read as 12.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) ThrowFormat(original);
    return value;
}

}  // namespace detail

template <typename T, typename U>
[[nodiscard]] T ChangeType(const U& value) {
    using Source = std::remove_cvref_t<U>;
    if constexpr (std::is_same_v<T, Source>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if constexpr (std::is_same_v<Source, bool>) {
            // These spellings read back as the same truth value, since the text branch ignores
            // case.
            return value ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            static_assert(detail::Number<Source>, "no conversion from this type to text");
            return fmt::format("{}", value);  // shortest text that reads back as the same number
        }
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        const std::string_view text(value);
        if constexpr (std::is_same_v<T, bool>) {
            const std::string_view trimmed = detail::TrimBlanks(text);
            // Only the two words count as truth values in text; "1" or "0" throws.
            if (detail::EqualsIgnoringCase(trimmed, "true")) return true;
            if (detail::EqualsIgnoringCase(trimmed, "false")) return false;
            detail::ThrowFormat(text);
        } else {
            static_assert(detail::Number<T>, "no conversion from text to this type");
            return detail::ParseNumber<T>(text);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        static_assert(detail::Number<Source>, "no conversion from this type to bool");
        // Zero is false and any other number is true, NaN included because it compares unequal to
        // zero.
        return value != Source{};
    } else if constexpr (std::is_same_v<Source, bool>) {
        static_assert(detail::Number<T>, "no conversion from bool to this type");
        return value ? T{1} : T{0};
    } else if constexpr (std::is_floating_point_v<T>) {
        static_assert(detail::Number<Source>, "no conversion from this type to a floating value");
        if constexpr (std::is_floating_point_v<Source>) {
            // A double beyond the float range becomes an infinity rather than undefined behaviour.
            if (std::isfinite(value) && std::fabs(static_cast<long double>(value)) >
                                            static_cast<long double>(std::numeric_limits<T>::max())) {
                return std::copysign(std::numeric_limits<T>::infinity(), static_cast<T>(value > 0 ? 1 : -1));
            }
        }
        // Infinities and NaN carry over here. Large whole numbers may lose their last digits:
        // 16777217 becomes 16777216 as a float.
        return static_cast<T>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_floating_point_v<Source>) {
        return detail::RoundToIntegral<T>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_integral_v<Source>) {
        return detail::NarrowIntegral<T>(value);
    } else {
        // What is left, such as an unscoped enumeration to a whole number, passes only where the
        // language converts it implicitly.
        static_assert(std::is_convertible_v<const U&, T>, "no conversion between these types");
        return static_cast<T>(value);
    }
}

}  // namespace TWUtils
