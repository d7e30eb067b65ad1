/*
 * Turns dates, times of day and durations into a count of ticks and back, and formats and parses
 * them as text. A date's count starts at 1 January of year 1; SplitDate works out the calendar
 * fields whenever they are asked for. Formatting walks a pattern and appends to a string, while
 * exact parsing walks the pattern alongside the text, fills ParsedFields and leaves the range
 * checks to BuildParsed. Conversions between UTC and local time ask the C library for the zone's
 * offset at the given time. Values out of range throw std::out_of_range, and faulty patterns
 * FormatError.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>

#include <fmt/format.h>

namespace engine {

namespace {

// Lengths of the calendar's cycles: 365, 1,461, 36,524 and 146,097 days. A century lacks one leap
// day, and 400 years win one back.
constexpr std::int64_t kDaysPerYear = 365;
constexpr std::int64_t kDaysPer4Years = kDaysPerYear * 4 + 1;
constexpr std::int64_t kDaysPer100Years = kDaysPer4Years * 25 - 1;
constexpr std::int64_t kDaysPer400Years = kDaysPer100Years * 4 + 1;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Entry m - 1 holds the days of the year before month m and entry 12 the whole year, so the length
// of month m is entry m minus entry m - 1: for February 59 - 31 = 28.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// ToBinary keeps the kind in the top two bits and the ticks in the 62 bits below; Unspecified sets
// neither kind bit. kTicksCeiling is 2^62, one more than the tick field can hold, and serves to
// wrap negative counts.
constexpr std::uint64_t kKindUtc = 0x4000'0000'0000'0000ULL;
constexpr std::uint64_t kKindLocal = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kKindMask = 0xC000'0000'0000'0000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;

// Formatting and parsing share these names, and the short forms are their first three letters. The
// order matters: a DayOfWeek value is the index here, and month - 1 the index below.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};

const std::array<int, 13>& DaysToMonth(int year) {
    return DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
}

// Counts the whole days before the date, with a leap day for every fourth past year, less the
// centuries, plus every fourth century. For 1 March 2000 the years give 1999 * 365 + 499 - 19 + 4
// = 730,119 days, and 60 + 1 - 1 more make 730,179.
std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const std::array<int, 13>& days = DaysToMonth(year);
    // Relies on the month check above, since the month indexes the table. 29 February passes only
    // with the leap-year table.
    if (day < 1 || day > days[month] - days[month - 1]) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const std::int64_t y = year - 1;
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are refused, so the result stays below one day and can be added to
// DateToTicks without reaching the next date.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range("Hour, Minute, Second or Millisecond parameters describe an un-representable DateTime.");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

struct DateParts {
    int year = 1;
    int month = 1;
    int day = 1;
    int dayOfYear = 1;
};

// The inverse of DateToTicks: strips cycles of 400, 100, 4 and 1 years off the day number in turn,
// then looks up the rest in the month table. The first division drops the time of day.
DateParts SplitDate(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle divides out as a fifth century. For 31 December 400 the day
    // number is 146,096, and 146,096 / 36,524 = 4; held at 3, it leaves 36,524 days, still inside
    // the fourth century.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / kDaysPerYear;
    // The same happens on day 366 of a leap year: with 1,460 days left, 1,460 / 365 = 4. Held at
    // 3, it leaves n = 365, the last day of the fourth year.
    if (y1 == 4) y1 = 3;
    n -= y1 * kDaysPerYear;
    DateParts parts;
    parts.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    parts.dayOfYear = static_cast<int>(n) + 1;
    // The fourth year of a group is a leap year, except in the 25th group of a century, where it
    // is the century year itself and counts only in the fourth century.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const std::array<int, 13>& days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so n / 32 + 1 can't overshoot and the loop only has to step
    // forward. In a common year n = 59 starts at month 2, and as 59 >= 59 it moves on to month 3:
    // 1 March.
    int m = static_cast<int>(n >> 5) + 1;
    while (n >= days[static_cast<std::size_t>(m)]) ++m;
    parts.month = m;
    parts.day = static_cast<int>(n) - days[static_cast<std::size_t>(m - 1)] + 1;
    return parts;
}

void CheckTicks(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

// Rounds to the nearest tick, halves away from zero. The limit lies just under the largest 64-bit
// integer, about 9.22e18, beyond which llround has no usable result. NaN needs its own test
// because both comparisons are false for it.
std::int64_t RoundedTicks(double amount, std::int64_t scale) {
    const double ticks = amount * static_cast<double>(scale);
    if (std::isnan(ticks) || ticks >= 9.2e18 || ticks <= -9.2e18) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return std::llround(ticks);
}

// The same arithmetic as RoundedTicks; the error text differs and speaks of a TimeSpan.
std::int64_t SpanTicks(double amount, std::int64_t scale) {
    const double ticks = amount * static_cast<double>(scale);
    if (std::isnan(ticks) || ticks >= 9.2e18 || ticks <= -9.2e18) {
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    }
    return std::llround(ticks);
}

// Lets zone conversions near either end of the calendar stop at the limit instead of throwing:
// 01:00 on the first day, moved two hours back, becomes MinTicks.
std::int64_t ClampTicks(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// --- the operating system's zone rules ---

// Offset of local time from UTC at a UTC instant given in seconds since 1970.
std::int64_t LocalOffsetSecondsAtUtc(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // tm_gmtoff counts seconds east of UTC and includes daylight saving time when it is in force.
    // A time the library can't convert is treated as having offset 0.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

// UTC seconds since 1970 of a local wall-clock time (seconds since 1970 as if the wall clock were UTC).
std::int64_t UtcSecondsOfLocalWallClock(std::int64_t wallSeconds) {
    const std::time_t wall = static_cast<std::time_t>(wallSeconds);
    std::tm fields{};
    // gmtime_r only splits the number into calendar fields here; mktime then reads those fields as
    // local time.
    if (gmtime_r(&wall, &fields) == nullptr) return wallSeconds;
    // A negative flag makes mktime decide from the zone's rules whether daylight saving time
    // applies. The 0 left by gmtime_r would claim that it does not.
    fields.tm_isdst = -1;
    const std::time_t utc = std::mktime(&fields);
    if (utc == static_cast<std::time_t>(-1)) {
        // -1 is also a valid answer (one second before 1970 UTC); tell the two apart by converting back.
        return wallSeconds - LocalOffsetSecondsAtUtc(wallSeconds);
    }
    return static_cast<std::int64_t>(utc);
}

// Rounds toward minus infinity, where C++ division rounds toward zero. Times before 1970 need
// this: 5 ticks before the epoch belong to second -1, not to second 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t TicksToUnixSeconds(std::int64_t ticks) {
    return FloorDiv(ticks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
}

// Offset in ticks of the local zone from UTC at a UTC tick count.
std::int64_t LocalOffsetTicksAtUtcTicks(std::int64_t utcTicks) {
    return LocalOffsetSecondsAtUtc(TicksToUnixSeconds(utcTicks)) * TimeSpan::TicksPerSecond;
}

// Offset in ticks of the local zone from UTC at a local tick count.
std::int64_t LocalOffsetTicksAtLocalTicks(std::int64_t localTicks) {
    const std::int64_t wallSeconds = TicksToUnixSeconds(localTicks);
    const std::int64_t utcSeconds = UtcSecondsOfLocalWallClock(wallSeconds);
    // With local time one hour ahead of UTC, wall second 3600 maps to UTC second 0, and the
    // difference is the offset, +3600 seconds.
    return (wallSeconds - utcSeconds) * TimeSpan::TicksPerSecond;
}

// --- formatting ---

int RepeatCount(std::string_view format, std::size_t pos) {
    // The run includes pos itself, so a pos inside the format gives at least 1 and the callers'
    // loops move forward.
    std::size_t end = pos;
    while (end < format.size() && format[end] == format[pos]) ++end;
    return static_cast<int>(end - pos);
}

// Reads a quoted literal starting at the quote; returns the number of characters consumed.
std::size_t ReadQuoted(std::string_view format, std::size_t pos, std::string& out) {
    const char quote = format[pos];
    std::size_t i = pos + 1;
    while (i < format.size()) {
        const char c = format[i];
        // The count takes in both quotes: for 'T' it is 3, which carries the caller past the
        // closing one.
        if (c == quote) return i - pos + 1;
        // A backslash makes the next character literal, so a quote can stand inside the quoted
        // text.
        if (c == '\\' && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    throw FormatError(fmt::format("Cannot find a matching quote character for the character '{}'.", quote));
}

// minDigits is a minimum: 7 with two digits becomes 07, while 2024 with two digits is written in
// full.
void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
    out += fmt::format("{:0{}}", value, minDigits);
}

// Expands a one-letter format to a pattern for FormatCustom. In the pattern for u the Z is quoted
// text, so it is written whatever the kind and the time is not converted.
std::string_view StandardDateFormat(char letter) {
    switch (letter) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm': return "MMMM dd";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y': return "yyyy MMMM";
        default: break;
    }
    throw FormatError("Input string was not in a correct format.");
}

// Writes +5, +05 or +05:30 for one, two, or three and more letters; the first two forms leave the
// minutes out. The sign is taken off before the split, so -3:30 becomes 210 minutes, giving 3 and
// 30.
void AppendOffset(std::string& out, const DateTime& value, int tokenLen) {
    std::int64_t offsetTicks = 0;
    if (value.Kind() != DateTimeKind::Utc) offsetTicks = DateTime::LocalUtcOffset(value).Ticks();
    const char sign = offsetTicks < 0 ? '-' : '+';
    const std::int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    out += sign;
    if (tokenLen == 1) {
        AppendNumber(out, minutes / 60, 1);
    } else {
        AppendNumber(out, minutes / 60, 2);
        if (tokenLen >= 3) {
            out += ':';
            AppendNumber(out, minutes % 60, 2);
        }
    }
}

// Each turn handles one specifier and moves on by len, the number of format characters it used,
// which must be at least 1 or the loop would not end. The date is split once up front, as day,
// month and year all come from it.
std::string FormatCustom(const DateTime& value, std::string_view format) {
    const DateParts date = SplitDate(value.Ticks());
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int len = 1;
        switch (c) {
            case 'd':
                len = RepeatCount(format, i);
                // One or two letters give the number, three the short name and more the full name;
                // months follow the same rule.
                if (len <= 2) AppendNumber(out, date.day, len);
                else if (len == 3) out += kDayNames[static_cast<std::size_t>(value.DayOfWeek())].substr(0, 3);
                else out += kDayNames[static_cast<std::size_t>(value.DayOfWeek())];
                break;
            case 'M':
                len = RepeatCount(format, i);
                if (len <= 2) AppendNumber(out, date.month, len);
                else if (len == 3) out += kMonthNames[static_cast<std::size_t>(date.month - 1)].substr(0, 3);
                else out += kMonthNames[static_cast<std::size_t>(date.month - 1)];
                break;
            case 'y':
                len = RepeatCount(format, i);
                // Up to two letters keep the last two digits, so 2005 gives 5 or 05. Longer runs
                // give the full year, padded with zeros to the length of the run.
                if (len <= 2) AppendNumber(out, date.year % 100, len);
                else AppendNumber(out, date.year, len);
                break;
            case 'h': {
                len = RepeatCount(format, i);
                int hour = value.Hour() % 12;
                // A 12-hour clock has no hour 0: midnight and noon both show 12, and 13 shows 1.
                if (hour == 0) hour = 12;
                AppendNumber(out, hour, len >= 2 ? 2 : 1);
                break;
            }
            case 'H':
                len = RepeatCount(format, i);
                AppendNumber(out, value.Hour(), len >= 2 ? 2 : 1);
                break;
            case 'm':
                len = RepeatCount(format, i);
                AppendNumber(out, value.Minute(), len >= 2 ? 2 : 1);
                break;
            case 's':
                len = RepeatCount(format, i);
                AppendNumber(out, value.Second(), len >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                len = RepeatCount(format, i);
                if (len > 7) throw FormatError("Input string was not in a correct format.");
                std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
                // A full fraction has seven digits, and each missing letter cuts one off without
                // rounding: 1,234,567 ticks with three letters give 123.
                for (int k = len; k < 7; ++k) fraction /= 10;
                std::string digits = fmt::format("{:0{}}", fraction, len);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // When no digit is left, the decimal point just written goes too, so under
                    // ss.FFF a whole second prints as 05 with nothing after it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                len = RepeatCount(format, i);
                if (len == 1) out += value.Hour() < 12 ? "A" : "P";
                else out += value.Hour() < 12 ? "AM" : "PM";
                break;
            case 'z':
                len = RepeatCount(format, i);
                AppendOffset(out, value, len);
                break;
            case 'K':
                // An Unspecified value adds nothing here.
                if (value.Kind() == DateTimeKind::Utc) out += 'Z';
                else if (value.Kind() == DateTimeKind::Local) AppendOffset(out, value, 3);
                break;
            case ':':
            case '/':
                out += c;
                break;
            case '\'':
            case '"':
                len = static_cast<int>(ReadQuoted(format, i, out));
                break;
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    throw FormatError("Input string was not in a correct format.");
                }
                // Formats the single character after the percent sign on its own, whatever follows
                // it. ToString takes a one-letter format as a standard name, so %d is how to ask
                // for the bare day number.
                out += FormatCustom(value, format.substr(i + 1, 1));
                len = 2;
                break;
            case '\\':
                if (i + 1 >= format.size()) throw FormatError("Input string was not in a correct format.");
                out += format[i + 1];
                len = 2;
                break;
            default:
                out += c;
                break;
        }
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// --- exact parsing ---

struct ParsedFields {
    // Fields the format doesn't mention keep these defaults, so a format with only a time gives
    // that time on 1 January of year 1.
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fractionTicks = 0;
    int pm = -1;  // -1 no designator, 0 AM, 1 PM
    // Set by the letter h; BuildParsed then expects an hour from 1 to 12.
    bool twelveHour = false;
};

// Moves through the format and, with _pos, through the text. A text that doesn't fit gives false;
// a faulty format throws, but only when the walk gets that far, so an earlier mismatch hides it.
// The parser holds views, so both strings must outlive it, and it serves one Run because _pos is
// not reset.
class ExactParser {
public:
    ExactParser(std::string_view text, std::string_view format) : _text(text), _format(format) {}

    bool Run(ParsedFields& fields) {
        std::size_t i = 0;
        while (i < _format.size()) {
            const char c = _format[i];
            int len = RepeatCount(_format, i);
            int n = 0;
            switch (c) {
                case 'd':
                    // One letter takes one or two digits, two letters exactly two. From three on a
                    // weekday name is read, which has to exist but is not compared with the date.
                    if (len >= 3) {
                        if (!ReadName(kDayNames, len == 3, n)) return false;
                    } else if (!ReadDigits(len == 1 ? 1 : 2, 2, fields.day)) {
                        return false;
                    }
                    break;
                case 'M':
                    if (len >= 3) {
                        if (!ReadName(kMonthNames, len == 3, n)) return false;
                        fields.month = n + 1;
                    } else if (!ReadDigits(len == 1 ? 1 : 2, 2, fields.month)) {
                        return false;
                    }
                    break;
                case 'y':
                    if (len <= 2) {
                        if (!ReadDigits(len == 1 ? 1 : 2, 2, n)) return false;
                        // Two-digit years below 50 fall in the 2000s, the others in the 1900s: 49
                        // is 2049 and 50 is 1950.
                        fields.year = n < 50 ? 2000 + n : 1900 + n;
                    } else if (!ReadDigits(len, len, fields.year)) {
                        return false;
                    }
                    break;
                case 'h':
                    fields.twelveHour = true;
                    if (!ReadDigits(len == 1 ? 1 : 2, 2, fields.hour)) return false;
                    // A longer run is used up two letters at a time; the rest becomes a new
                    // specifier on the next turn and needs digits of its own.
                    len = len > 2 ? 2 : len;
                    break;
                case 'H':
                    if (!ReadDigits(len == 1 ? 1 : 2, 2, fields.hour)) return false;
                    len = len > 2 ? 2 : len;
                    break;
                case 'm':
                    if (!ReadDigits(len == 1 ? 1 : 2, 2, fields.minute)) return false;
                    len = len > 2 ? 2 : len;
                    break;
                case 's':
                    if (!ReadDigits(len == 1 ? 1 : 2, 2, fields.second)) return false;
                    len = len > 2 ? 2 : len;
                    break;
                case 'f':
                case 'F': {
                    if (len > 7) throw FormatError("Input string was not in a correct format.");
                    std::size_t start = _pos;
                    // f wants exactly len digits. F takes at most len and accepts none at all,
                    // which gives 0.
                    if (!ReadDigits(c == 'f' ? len : 0, len, n)) return false;
                    std::int64_t fraction = n;
                    // Scales what was read to seven digits: 25 has two, so five rounds turn it
                    // into 2,500,000 ticks, a quarter of a second.
                    for (std::size_t k = _pos - start; k < 7; ++k) fraction *= 10;
                    fields.fractionTicks = fraction;
                    break;
                }
                case 't': {
                    if (_pos >= _text.size()) return false;
                    // Upper and lower case both match. One letter reads just A or P; two or more
                    // need the M as well.
                    const char first = Upper(_text[_pos]);
                    if (first != 'A' && first != 'P') return false;
                    fields.pm = first == 'P' ? 1 : 0;
                    ++_pos;
                    if (len >= 2) {
                        if (_pos >= _text.size() || Upper(_text[_pos]) != 'M') return false;
                        ++_pos;
                    }
                    break;
                }
                case '\'':
                case '"': {
                    std::string literal;
                    len = static_cast<int>(ReadQuoted(_format, i, literal));
                    if (!Match(literal)) return false;
                    break;
                }
                case '%':
                    if (i + 1 >= _format.size()) throw FormatError("Input string was not in a correct format.");
                    // The lone specifier is handled on the next turn.
                    len = 1;
                    break;
                case '\\':
                    if (i + 1 >= _format.size()) throw FormatError("Input string was not in a correct format.");
                    if (!Match(_format.substr(i + 1, 1))) return false;
                    len = 2;
                    break;
                case 'z':
                case 'K':
                    throw FormatError("Time-zone specifiers are not read by this parser.");
                // Plain characters are matched one at a time, so len goes back to 1 even in a run.
                // Capital T is such a character, unlike t.
                default:
                    if (!Match(_format.substr(i, 1))) return false;
                    len = 1;
                    break;
            }
            i += static_cast<std::size_t>(len);
        }
        // Text left over at the end of the format is a mismatch; TryParse depends on this to tell
        // its formats apart.
        return _pos == _text.size();
    }

private:
    static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    bool Match(std::string_view literal) {
        // _pos is at most the size of the text, so substr is valid even at the end, where it gives
        // a shorter piece that can't equal a longer literal.
        if (_text.substr(_pos, literal.size()) != literal) return false;
        _pos += literal.size();
        return true;
    }

    // Takes up to maxDigits digits and fails below minDigits. On failure value keeps its old
    // content but _pos may have moved, which does no harm because Run gives up at once.
    bool ReadDigits(int minDigits, int maxDigits, int& value) {
        int count = 0;
        std::int64_t number = 0;
        bool tooLarge = false;
        while (count < maxDigits && _pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') {
            // Long digit runs (a format of twenty year letters) stop growing the number once it is too large.
            if (!tooLarge) number = number * 10 + (_text[_pos] - '0');
            // Once this is set, the line above stops multiplying, so number passes the int range
            // at most once and by a single digit, well within 64 bits.
            tooLarge = tooLarge || number > std::numeric_limits<int>::max();
            ++_pos;
            ++count;
        }
        if (count < minDigits || (count == 0 && minDigits > 0)) return false;
        if (tooLarge) return false;
        value = static_cast<int>(number);
        return true;
    }

    // Matches a name at _pos, ignoring case, and gives its place in the table. The first hit can
    // be taken because no name or short form in either table is the beginning of another.
    template <std::size_t N>
    bool ReadName(const std::array<std::string_view, N>& names, bool abbreviated, int& index) {
        for (std::size_t k = 0; k < N; ++k) {
            const std::string_view name = abbreviated ? names[k].substr(0, 3) : names[k];
            // Keeps the comparison below from reading past the end of the text.
            if (_text.size() - _pos < name.size()) continue;
            bool same = true;
            for (std::size_t j = 0; j < name.size(); ++j) {
                if (Upper(_text[_pos + j]) != Upper(name[j])) {
                    same = false;
                    break;
                }
            }
            if (same) {
                _pos += name.size();
                index = static_cast<int>(k);
                return true;
            }
        }
        return false;
    }

    std::string_view _text;
    std::string_view _format;
    std::size_t _pos = 0;
};

// Checks the fields before calling anything that would throw on them, so a text with an impossible
// date such as 30 February gives nullopt and not std::out_of_range.
std::optional<DateTime> BuildParsed(const ParsedFields& f, DateTimeKind kind) {
    int hour = f.hour;
    if (f.twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 first: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes
        // 15. Without a designator the hour stays as read.
        if (f.pm >= 0) hour = (hour % 12) + (f.pm == 1 ? 12 : 0);
    } else if (f.pm >= 0) {
        // Beside a 24-hour field the designator changes nothing but must agree with the hour: 14
        // PM passes, 14 AM and 2 PM do not.
        if (hour > 23) return std::nullopt;
        if (f.pm == 1 && hour < 12) return std::nullopt;
        if (f.pm == 0 && hour >= 12) return std::nullopt;
    }
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12) return std::nullopt;
    // Relies on the month check above, since DaysInMonth throws outside 1 to 12.
    if (f.day < 1 || f.day > DateTime::DaysInMonth(f.year, f.month)) return std::nullopt;
    // Upper bounds are enough here: ReadDigits accepts no minus sign, so these fields can't be
    // negative.
    if (hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const std::int64_t ticks = DateToTicks(f.year, f.month, f.day) + TimeToTicks(hour, f.minute, f.second, 0) +
                               f.fractionTicks;
    return DateTime(ticks, kind);
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// --- span formatting ---

std::string FormatSpanCustom(TimeSpan span, std::string_view format) {
    // No sign is written: each part goes out as its absolute value, so a negative span reads like
    // the positive one of the same length.
    const std::int64_t ticks = span.Ticks();
    const auto abs64 = [](std::int64_t v) { return v < 0 ? -v : v; };
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int len = RepeatCount(format, i);
        switch (c) {
            case 'd':
                if (len > 8) throw FormatError("Input string was not in a correct format.");
                AppendNumber(out, abs64(span.Days()), len);
                break;
            case 'h':
                if (len > 2) throw FormatError("Input string was not in a correct format.");
                AppendNumber(out, abs64(span.Hours()), len);
                break;
            case 'm':
                if (len > 2) throw FormatError("Input string was not in a correct format.");
                AppendNumber(out, abs64(span.Minutes()), len);
                break;
            case 's':
                if (len > 2) throw FormatError("Input string was not in a correct format.");
                AppendNumber(out, abs64(span.Seconds()), len);
                break;
            case 'f':
            case 'F': {
                if (len > 7) throw FormatError("Input string was not in a correct format.");
                // The remainder is taken before the sign is dropped, because the smallest 64-bit
                // count has no positive counterpart.
                std::int64_t fraction = abs64(ticks % TimeSpan::TicksPerSecond);
                for (int k = len; k < 7; ++k) fraction /= 10;
                std::string digits = fmt::format("{:0{}}", fraction, len);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                }
                out += digits;
                break;
            }
            case '\'':
            case '"':
                len = static_cast<int>(ReadQuoted(format, i, out));
                break;
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    throw FormatError("Input string was not in a correct format.");
                }
                len = 1;  // the lone specifier follows
                break;
            case '\\':
                if (i + 1 >= format.size()) throw FormatError("Input string was not in a correct format.");
                out += format[i + 1];
                len = 2;
                break;
            default:
                // Unlike in date patterns, plain characters are not copied: a separator has to be
                // quoted or escaped, as in hh\:mm.
                throw FormatError("Input string was not in a correct format.");
        }
        i += static_cast<std::size_t>(len);
    }
    return out;
}

}  // namespace

// --- TimeSpan ---

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(SpanTicks(days, TicksPerDay)); }
// Fractions are accepted: 1.5 hours gives the ticks of 90 minutes. SpanTicks rounds and throws if
// the result doesn't fit.
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(SpanTicks(hours, TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(SpanTicks(minutes, TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(SpanTicks(seconds, TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(SpanTicks(milliseconds, TicksPerMillisecond));
}

std::string TimeSpan::ToString() const {
    const auto abs64 = [](std::int64_t v) { return v < 0 ? -v : v; };
    std::string out;
    // One sign stands in front of the whole, so the parts below are written without their own.
    // Days appear only when they are not zero, and a fraction only when there is one, then with
    // seven digits: half a second ends in .5000000.
    if (_ticks < 0) out += '-';
    if (Days() != 0) out += fmt::format("{}.", abs64(Days()));
    out += fmt::format("{:02}:{:02}:{:02}", abs64(Hours()), abs64(Minutes()), abs64(Seconds()));
    const std::int64_t fraction = abs64(_ticks % TicksPerSecond);
    if (fraction != 0) out += fmt::format(".{:07}", fraction);
    return out;
}

std::string TimeSpan::ToString(std::string_view format) const {
    // A single letter goes through the custom pattern too; spans have no standard one-letter
    // formats here.
    if (format.empty()) return ToString();
    return FormatSpanCustom(*this, format);
}

// --- DateTime ---

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) { CheckTicks(ticks); }

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day)), _kind(kind) {}

// The helpers check their arguments, and since the time is less than a day the sum can't go past
// the end of the given date.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), _kind(kind) {}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    // The bounds are the first second of year 1 and the last second of year 9999. Testing them
    // first keeps the multiplication below from overflowing.
    constexpr std::int64_t minSeconds = -62'135'596'800;
    constexpr std::int64_t maxSeconds = 253'402'300'799;
    if (seconds < minSeconds || seconds > maxSeconds) {
        throw std::out_of_range("The Unix time is outside the range of DateTime.");
    }
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    // The month indexes the table and has to be checked; the year does not, as it only selects
    // which table is used.
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    const std::array<int, 13>& days = DaysToMonth(year);
    return days[static_cast<std::size_t>(month)] - days[static_cast<std::size_t>(month - 1)];
}

// Each of these accessors splits the ticks anew, so code in here that needs several fields calls
// SplitDate once, as AddMonths does.
int DateTime::Year() const { return SplitDate(_ticks).year; }
int DateTime::Month() const { return SplitDate(_ticks).month; }
int DateTime::Day() const { return SplitDate(_ticks).day; }
int DateTime::DayOfYear() const { return SplitDate(_ticks).dayOfYear; }

DateTime DateTime::Date() const {
    // Cutting off the time of day moves back to midnight of the same date at most, and the kind is
    // kept.
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind, Unchecked{});
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // The limit is shifted by the amount and compared, so a sum beyond the range is never formed.
    if ((ticks > 0 && _ticks > MaxTicks - ticks) || (ticks < 0 && _ticks < MinTicks - ticks)) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return DateTime(_ticks + ticks, _kind, Unchecked{});
}

// The amount is rounded to whole ticks before AddTicks checks the range. Zone rules play no part
// in this family of methods: an added day is 24 hours, even for a Local value.
DateTime DateTime::AddMilliseconds(double milliseconds) const {
    return AddTicks(RoundedTicks(milliseconds, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(RoundedTicks(seconds, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(RoundedTicks(minutes, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(RoundedTicks(hours, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundedTicks(days, TimeSpan::TicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    // Keeps the int arithmetic below small.
    if (months < -120'000 || months > 120'000) {
        throw std::out_of_range("Months value must be between +/-120000.");
    }
    const DateParts date = SplitDate(_ticks);
    // Months count from 0 for the division, which rounds toward zero, so a negative remainder is
    // raised by 12 and a year taken off. March 2023 less 4 months has index -2, which gives month
    // 10 of 2022 and, after the increment, November.
    const int index = date.month - 1 + months;
    int year = date.year + index / 12;
    int month = index % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    ++month;
    if (year < 1 || year > 9999) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    // A day the target month lacks becomes its last day: 31 January 2024 plus one month is 29
    // February. The time of day is added back unchanged.
    const int day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + _ticks % TimeSpan::TicksPerDay, _kind, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    // 10,000 years are 120,000 months, the most AddMonths accepts. A 29 February moved to a common
    // year becomes the 28th there.
    if (years < -10'000 || years > 10'000) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
    // A value that is not Local, Unspecified included, is read as UTC.
    if (_kind == DateTimeKind::Local) return *this;
    const std::int64_t offset = LocalOffsetTicksAtUtcTicks(_ticks);
    return DateTime(ClampTicks(_ticks + offset), DateTimeKind::Local, Unchecked{});
}

DateTime DateTime::ToUniversalTime() const {
    // Here Unspecified is read as local time, the opposite of ToLocalTime, so either call shifts
    // such a value by the zone's offset.
    if (_kind == DateTimeKind::Utc) return *this;
    const std::int64_t offset = LocalOffsetTicksAtLocalTicks(_ticks);
    return DateTime(ClampTicks(_ticks - offset), DateTimeKind::Utc, Unchecked{});
}

TimeSpan DateTime::LocalUtcOffset(DateTime instant) {
    // A Local count is a wall-clock reading, so its offset is found by way of mktime; other kinds
    // are looked up as UTC instants.
    if (instant.Kind() == DateTimeKind::Local) return TimeSpan(LocalOffsetTicksAtLocalTicks(instant.Ticks()));
    return TimeSpan(LocalOffsetTicksAtUtcTicks(instant.Ticks()));
}

// A Local value is stored as its UTC instant, so reading it under another zone gives that zone's
// wall clock for the same moment. The other kinds store their ticks unchanged.
std::int64_t DateTime::ToBinary() const {
    switch (_kind) {
        case DateTimeKind::Utc: return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | kKindUtc);
        case DateTimeKind::Local: {
            std::int64_t stored = _ticks - LocalOffsetTicksAtLocalTicks(_ticks);
            // East of UTC the first hours of year 1 lie below zero in UTC. Midnight of the first
            // day at +1 hour is stored as 2^62 less one hour, which leaves the kind bits clear.
            if (stored < 0) stored += kTicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kKindLocal);
        }
        case DateTimeKind::Unspecified: break;
    }
    return _ticks;
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const std::uint64_t bits = static_cast<std::uint64_t>(data);
    if ((bits & kKindLocal) != 0) {
        // Local (with or without the ambiguous-hour flag): stored as UTC ticks, wrapped below zero.
        std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
        // Undoes the wrap made in ToBinary. Real dates end near 3.16e18 ticks, far below 2^62 at
        // about 4.61e18, so a count within a day of the ceiling has to be a wrapped one.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        // The count may still be negative, so it is clamped for the lookup only. The offset is the
        // one of the zone in force now, not of the zone it was written in.
        ticks += LocalOffsetTicksAtUtcTicks(ClampTicks(ticks));
        if (ticks < 0) ticks += TimeSpan::TicksPerDay;
        if (ticks < MinTicks || ticks > MaxTicks) throw std::out_of_range("Decoded binary value out of range.");
        return DateTime(ticks, DateTimeKind::Local, Unchecked{});
    }
    const std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    CheckTicks(ticks);
    // With the top bit ruled out above, the only choices left are the Utc bit or none.
    const DateTimeKind kind = (bits & kKindMask) == kKindUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return DateTime(ticks, kind, Unchecked{});
}

// Rounds down, so half a second before 1970 gives -1. The ticks are taken as they stand, whatever
// the kind.
std::int64_t DateTime::ToUnixTimeSeconds() const { return TicksToUnixSeconds(_ticks); }

std::string DateTime::ToString() const { return FormatCustom(*this, DefaultFormat); }

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) return ToString();
    // A single character names a standard pattern; anything longer is read as a custom one.
    if (format.size() == 1) return FormatCustom(*this, StandardDateFormat(format[0]));
    return FormatCustom(*this, format);
}

namespace {

// Nothing for a text that does not match; FormatError for a format that is not valid.
std::optional<DateTime> ParseExactOrThrow(std::string_view text, std::string_view format, DateTimeKind kind) {
    // A one-letter format is not expanded to a standard pattern here, as it is in ToString: d
    // simply reads the digits of the day.
    if (format.empty()) throw FormatError("Format specifier was invalid.");
    ParsedFields fields;
    ExactParser parser(text, format);
    if (!parser.Run(fields)) return std::nullopt;
    return BuildParsed(fields, kind);
}

}  // namespace

// A faulty format and a text that doesn't match look alike to the caller, as both give nullopt.
// ParseExact throws FormatError for either.
std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeKind kind) {
    try {
        return ParseExactOrThrow(text, format, kind);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeKind kind) {
    std::optional<DateTime> value = ParseExactOrThrow(text, format, kind);
    if (!value) {
        throw FormatError(fmt::format("String '{}' was not recognized as a valid DateTime.", text));
    }
    return *value;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeKind kind) {
    // Tried in order until one fits. Slashed dates put the month first, so 3/4/2024 is 4 March.
    // Each format has to use up the whole text, so 3/4/2024 2:05 PM fails under H:mm and is picked
    // up by the form with tt.
    static constexpr std::array<std::string_view, 10> formats = {
        "M/d/yyyy H:mm:ss",    "M/d/yyyy H:mm",       "M/d/yyyy h:mm:ss tt", "M/d/yyyy h:mm tt",
        "M/d/yyyy",            "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.FFFFFFF",
        "yyyy-MM-dd HH:mm",    "yyyy-MM-dd",
    };
    const std::string_view trimmed = Trim(text);
    for (std::string_view format : formats) {
        // The kind is only attached to the result; the time is not converted.
        if (std::optional<DateTime> value = TryParseExact(trimmed, format, kind)) return value;
    }
    return std::nullopt;
}

}  // namespace engine
