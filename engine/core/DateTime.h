#pragma once
// Date-time values as the saves keep them: 100-ns ticks from 1 January of year 1 (proleptic Gregorian)
// with a kind (unspecified, UTC or local), the common 64-bit binary form, exact-format texts and the
// invariant default text "MM/dd/yyyy HH:mm:ss"; and TimeSpan, a signed span of ticks.
//
// Local conversions use the operating system's zone rules (localtime_r, timegm, mktime), so they follow
// the TZ setting of the process.

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A text that does not match its format, or a format that is not valid.
class FormatError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    // Rounded to the nearest tick; not-a-number or a span beyond the range throws std::out_of_range.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    static constexpr TimeSpan Zero() { return TimeSpan(); }

    [[nodiscard]] constexpr std::int64_t Ticks() const { return _ticks; }
    // Components, each signed like the span: Hours 0..23, Minutes and Seconds 0..59 for a positive span.
    [[nodiscard]] constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    [[nodiscard]] constexpr int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    [[nodiscard]] constexpr int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    [[nodiscard]] constexpr int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    [[nodiscard]] constexpr int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }

    [[nodiscard]] double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    [[nodiscard]] double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    [[nodiscard]] double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    [[nodiscard]] double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    [[nodiscard]] double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    [[nodiscard]] constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

    // "[-][d.]hh:mm:ss[.fffffff]".
    [[nodiscard]] std::string ToString() const;
    // Custom span format: d..dddddddd, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF, '\' before a literal
    // character, quoted literals and '%' before a lone specifier. Any other character, a blank or a colon
    // included, must be escaped; an invalid format throws FormatError. The sign is not written.
    [[nodiscard]] std::string ToString(std::string_view format) const;

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) {
        _ticks += other._ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other) {
        _ticks -= other._ticks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t _ticks = 0;
};

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 31 December 9999, 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::string_view DefaultFormat = "MM/dd/yyyy HH:mm:ss";

    // 1 January of year 1, 00:00:00, unspecified kind.
    constexpr DateTime() = default;
    // Ticks outside the range throw std::out_of_range.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Fields outside their ranges (or a day the month does not have) throw std::out_of_range.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    [[nodiscard]] constexpr std::int64_t Ticks() const { return _ticks; }
    [[nodiscard]] constexpr DateTimeKind Kind() const { return _kind; }
    [[nodiscard]] int Year() const;
    [[nodiscard]] int Month() const;
    [[nodiscard]] int Day() const;
    [[nodiscard]] int DayOfYear() const;
    // 0 Sunday to 6 Saturday.
    [[nodiscard]] int DayOfWeek() const { return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    [[nodiscard]] int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
    [[nodiscard]] int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
    [[nodiscard]] int Second() const { return static_cast<int>((_ticks / TimeSpan::TicksPerSecond) % 60); }
    [[nodiscard]] int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    // Midnight of the same day, same kind.
    [[nodiscard]] DateTime Date() const;
    [[nodiscard]] TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Each keeps the kind; a result outside the range throws std::out_of_range. Fractional amounts are
    // rounded to the nearest tick.
    [[nodiscard]] DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    [[nodiscard]] DateTime AddTicks(std::int64_t ticks) const;
    [[nodiscard]] DateTime AddMilliseconds(double milliseconds) const;
    [[nodiscard]] DateTime AddSeconds(double seconds) const;
    [[nodiscard]] DateTime AddMinutes(double minutes) const;
    [[nodiscard]] DateTime AddHours(double hours) const;
    [[nodiscard]] DateTime AddDays(double days) const;
    // The day is clipped to the last day of the target month.
    [[nodiscard]] DateTime AddMonths(int months) const;
    [[nodiscard]] DateTime AddYears(int years) const;

    [[nodiscard]] DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(_ticks, kind, Unchecked{}); }
    // An unspecified value is taken as UTC by ToLocalTime and as local by ToUniversalTime. Results past
    // either end of the range are clamped to it.
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] DateTime ToUniversalTime() const;
    // The local zone's offset from UTC at the given instant (a local value is converted first).
    static TimeSpan LocalUtcOffset(DateTime instant);

    // The 64-bit binary form: the kind in the top two bits; a local value is stored as its UTC ticks and
    // comes back in the local zone of the reader.
    [[nodiscard]] std::int64_t ToBinary() const;
    // A value whose ticks are outside the range throws std::out_of_range.
    static DateTime FromBinary(std::int64_t data);

    [[nodiscard]] std::int64_t ToUnixTimeSeconds() const;

    // The invariant default text, "MM/dd/yyyy HH:mm:ss".
    [[nodiscard]] std::string ToString() const;
    // Invariant-culture custom format (d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy, h, hh, H, HH, m, mm,
    // s, ss, f.., F.., t, tt, z, zz, zzz, K, ':' and '/', quotes, '\' and '%'; other characters are copied),
    // or one of the one-letter standard formats d, D, f, F, g, G, M, o, s, t, T, u, y. An invalid format
    // throws FormatError.
    [[nodiscard]] std::string ToString(std::string_view format) const;

    // Exact parse against a custom format (no blanks allowed beyond the format's own); the result has the
    // given kind. ParseExact throws FormatError for a text that does not match and for a format that is not
    // valid; TryParseExact never throws and gives nothing in both cases.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeKind kind = DateTimeKind::Unspecified);
    // Reads the invariant default text back: "M/d/yyyy H:mm:ss" with one- or two-digit fields, the time
    // optional, an AM/PM form, or the ISO "yyyy-MM-ddTHH:mm:ss" form; blanks around it are allowed.
    static std::optional<DateTime> TryParse(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

    // Instants compare by ticks alone, whatever their kinds.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a._ticks <=> b._ticks;
    }
    friend DateTime operator+(const DateTime& a, TimeSpan span) { return a.Add(span); }
    friend DateTime operator-(const DateTime& a, TimeSpan span) { return a.AddTicks(-span.Ticks()); }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a._ticks - b._ticks); }

private:
    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, Unchecked) : _ticks(ticks), _kind(kind) {}

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
