#pragma once
// A running span: its duration and the time on the game clock at which it ends. An infinite timer ends at
// the largest finite float, so an "end time <= now" test never expires it.

#include <limits>

#include "game/units/buffs/Duration.h"

struct TimerInfo {
    ::Duration Duration;
    float EndTime = 0.0f;

    constexpr TimerInfo() = default;
    // Finite: the duration as given.
    constexpr TimerInfo(::Duration duration, float endTime) : Duration(duration), EndTime(endTime) {}
    // With isInfinite set the duration becomes Duration::Infinite(); the end time is kept either way.
    constexpr TimerInfo(bool isInfinite, ::Duration duration, float endTime)
        : Duration(isInfinite ? ::Duration::Infinite() : duration), EndTime(endTime) {}

    [[nodiscard]] static constexpr TimerInfo Infinite() {
        return {::Duration::Infinite(), std::numeric_limits<float>::max()};
    }

    [[nodiscard]] constexpr bool IsInfinite() const { return Duration.IsInfinite; }
    // Finite and due: its end time is at or before now.
    [[nodiscard]] constexpr bool HasEndedAt(float now) const { return !Duration.IsInfinite && EndTime <= now; }

    constexpr bool operator==(const TimerInfo&) const = default;
};
