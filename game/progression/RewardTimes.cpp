/*
 * Turns the daily timers' moments into saved text and back, and measures on the game clock how
 * long is left until one.
 */
#include "game/progression/RewardTimes.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "game/core/TimeManager.h"

namespace RewardTimes {

std::string Write(engine::DateTime time) { return time.ToString(); }

engine::DateTime Read(std::string_view text) {
    if (text.empty()) return engine::DateTime::MinValue();
    std::optional<engine::DateTime> time = engine::DateTime::TryParse(text);
    return time ? *time : engine::DateTime::MinValue();
}

int SecondsUntil(engine::DateTime time) {
    const double seconds = (time - TimeManager::Now()).TotalSeconds();
    if (seconds <= 0.0) return 0;
    // The cap comes before the cast, because converting a double beyond int's range is undefined.
    return static_cast<int>(std::min(seconds, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace RewardTimes
