/*
 * Turns dates and spans into text and back, reading the system clock directly for the current
 * time. ParseDateTime replaces bad text with a default, while StringToTime lets the format error
 * reach its caller.
 */
#include "game/core/TimeUtils.h"

#include "engine/core/SystemClock.h"

namespace TarnWick {

engine::DateTime TimeUtils::Now() { return engine::SystemClock::Current().UtcNow(); }

std::string TimeUtils::SerialiseDateTime(engine::DateTime dateTime) { return dateTime.ToString(DATE_TIME_FORMAT); }

engine::DateTime TimeUtils::ParseDateTime(std::string_view dateTime) {
    return engine::DateTime::TryParseExact(dateTime, DATE_TIME_FORMAT, engine::DateTimeKind::Utc).value_or(DEFAULT);
}

}  // namespace TarnWick

namespace TWUtils::Other {

std::string TimeToDynamicString(engine::TimeSpan timeSpan) {
    // Only the hours component is tested, so a span of 26 hours shows "02h 00m" and one of exactly
    // 24 hours shows "00s".
    if (timeSpan.Hours() > 0) return timeSpan.ToString(R"(hh\h\ mm\m)");
    if (timeSpan.Minutes() > 0) return timeSpan.ToString(R"(mm\m\ ss\s)");
    return timeSpan.ToString(R"(ss\s)");
}

std::string TimeToString(engine::DateTime input, std::string_view format) { return input.ToString(format); }

engine::DateTime StringToTime(std::string_view input) {
    if (input.empty()) return engine::SystemClock::Current().LocalNow();
    return engine::DateTime::ParseExact(input, "yyyy-MM-dd-HH-mm-ss");
}

}  // namespace TWUtils::Other
