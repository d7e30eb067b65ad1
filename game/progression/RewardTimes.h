#pragma once
// The daily timers' saved form: local date-time text written "MM/dd/yyyy HH:mm:ss" and read back the same
// way; an empty or unreadable text reads as the minimum date, which counts as due. Now is the game clock.

#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace RewardTimes {

[[nodiscard]] std::string Write(engine::DateTime time);
[[nodiscard]] engine::DateTime Read(std::string_view text);
// Whole seconds from now to the time, truncated, never below 0.
[[nodiscard]] int SecondsUntil(engine::DateTime time);

}  // namespace RewardTimes
