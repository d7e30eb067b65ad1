#pragma once
// Date and time texts of the shared library: the day-first date-time text in UTC, the compact span text
// of timers, and the dash-separated time stamp. Texts use the invariant culture.

#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace TarnWick {

class TimeUtils final {
public:
    static constexpr std::string_view DATE_TIME_FORMAT = "dd/MM/yyyy HH:mm:ss";
    // 1 January of year 1, 00:00:00: what an unreadable text reads as.
    static constexpr engine::DateTime DEFAULT = engine::DateTime::MinValue();

    // The current date-time in UTC.
    static engine::DateTime Now();
    static std::string SerialisedNow() { return SerialiseDateTime(Now()); }
    // "dd/MM/yyyy HH:mm:ss" of the value as it is (no conversion).
    static std::string SerialiseDateTime(engine::DateTime dateTime);
    // The exact form above, taken as UTC; any other text gives DEFAULT.
    static engine::DateTime ParseDateTime(std::string_view dateTime);
};

}  // namespace TarnWick

namespace TWUtils::Other {

// By the span's hours component (whole days are not shown) and minutes component: "02h 05m" when there
// are hours, else "05m 09s" when there are minutes, else "09s".
std::string TimeToDynamicString(engine::TimeSpan timeSpan);
// The date-time in a custom or standard format; an invalid format throws engine::FormatError.
std::string TimeToString(engine::DateTime input, std::string_view format);
// The empty text gives the current local date-time; any other text must read exactly as
// "yyyy-MM-dd-HH-mm-ss", else engine::FormatError.
engine::DateTime StringToTime(std::string_view input);

}  // namespace TWUtils::Other
