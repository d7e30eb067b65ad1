#pragma once
// A span of game time that is either finite (seconds) or has no limit. Buffs, totem effects and delayed
// deaths take their lengths in this form and turn them into a timer that ends at a time on the game clock.

#include <limits>
#include <optional>

struct TimerInfo;

struct Duration {
    bool IsInfinite = false;
    float Seconds = 0.0f;

    constexpr Duration() = default;
    constexpr explicit Duration(float seconds) : Seconds(seconds) {}
    constexpr Duration(bool isInfinite, float seconds) : IsInfinite(isInfinite), Seconds(seconds) {}

    // No limit; its seconds are the largest finite float.
    [[nodiscard]] static constexpr Duration Infinite() { return {true, std::numeric_limits<float>::max()}; }

    // No value for an infinite duration, else the seconds.
    [[nodiscard]] constexpr std::optional<float> ToOptional() const {
        return IsInfinite ? std::nullopt : std::optional<float>(Seconds);
    }
    // A timer started at currentTime (seconds on the game clock); TimerInfo::Infinite for no limit.
    [[nodiscard]] TimerInfo ToTimerInfo(float currentTime) const;

    constexpr bool operator==(const Duration&) const = default;
};
