/*
 * Checks dates and time spans that are counted in ticks, 10,000,000 to the second, together with
 * their text and binary forms. The first tests cover calendar fields, arithmetic and range errors,
 * and the next ones formatting and parsing, where a bad format and a text that does not match are
 * told apart. The binary and zone tests depend on the process's TZ variable, which a scoped helper
 * sets and puts back. That variable is shared by the whole process, so such tests must not run
 * alongside others in one process. The last test swaps the system clock for a fake one and back.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SystemClock.h"

namespace engine {
namespace {

// Sets the process's zone rules (a POSIX TZ text, no zone database needed) for one test.
class ScopedTimeZone {
public:
    // The old value is copied into a string before setenv runs, since setenv may invalidate the
    // pointer from getenv. The C library picks up the new rules through tzset.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) _previous = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A variable that was not set before is removed rather than set to an empty text, which is why
    // the old value is optional. Scopes may be nested: they end in reverse order, so each one puts
    // back what it found.
    ~ScopedTimeZone() {
        if (_previous) {
            setenv("TZ", _previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};

// In POSIX zone texts a negative offset lies east of Greenwich, so CET is UTC+1. Summer time, one
// hour more, runs from the last Sunday of March at 02:00 to the last Sunday of October at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(DateTime, FieldsRoundTripThroughTicksAcrossLeapYearsAndCenturies) {
    struct Case {
        int year, month, day;
    };
    // 1600 and 2000 are leap years because 400 divides them, while 1900 is not, so there 28
    // February is followed directly by 1 March.
    for (const Case& c : {Case{1, 1, 1}, Case{1600, 2, 29}, Case{1900, 2, 28}, Case{1900, 3, 1}, Case{2000, 2, 29},
                          Case{2024, 12, 31}, Case{9999, 12, 31}}) {
        SCOPED_TRACE(c.year);
        const DateTime value(c.year, c.month, c.day, 13, 14, 15, 16);
        EXPECT_EQ(value.Year(), c.year);
        EXPECT_EQ(value.Month(), c.month);
        EXPECT_EQ(value.Day(), c.day);
        EXPECT_EQ(value.Hour(), 13);
        EXPECT_EQ(value.Minute(), 14);
        EXPECT_EQ(value.Second(), 15);
        EXPECT_EQ(value.Millisecond(), 16);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2024, 3, 5).DayOfWeek(), 2);  // a Tuesday
    // 9,999,999 ticks are one short of a second, so this is the last tick of the year 9999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, InvalidFieldsAndOverflowThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW((void)DateTime::MaxValue().AddSeconds(1), std::out_of_range);
    EXPECT_THROW((void)DateTime::MinValue().AddDays(-1), std::out_of_range);
    // NaN compares false with every bound, so a plain range comparison could let it through; it
    // has to be refused as well.
    EXPECT_THROW((void)DateTime().AddSeconds(std::nan("")), std::out_of_range);
}

TEST(DateTime, ArithmeticKeepsTheKindAndClipsMonthEnds) {
    const DateTime start(2024, 1, 31, 10, 0, 0, DateTimeKind::Utc);
    // 31 January has no counterpart in February or November, so the day drops to the month's last:
    // 29 in the leap year 2024, 30 in November, 28 in 2025.
    EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(start.AddYears(1).AddMonths(1), DateTime(2025, 2, 28, 10, 0, 0));
    // 10:00 plus 14 hours is midnight, which already belongs to 1 February.
    EXPECT_EQ(start.AddHours(14).Day(), 1);
    EXPECT_EQ(start.AddDays(1.5).Kind(), DateTimeKind::Utc);
    // A quarter of 10,000,000 ticks; fractions of a second are not rounded to whole milliseconds
    // or seconds.
    EXPECT_EQ(start.AddSeconds(0.25).Ticks() - start.Ticks(), 2'500'000);
    EXPECT_EQ((start.AddMinutes(90) - start).TotalMinutes(), 90.0);
    EXPECT_EQ(start.Date(), DateTime(2024, 1, 31));
    // Instants compare by ticks alone.
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
}

TEST(TimeSpan, ComponentsTotalsAndTexts) {
    const TimeSpan span(1, 2, 3, 4, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 500);
    // 86,400 + 7,200 + 180 + 4.5 seconds.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93'784.5);
    // The days and the seven-digit fraction are written here because they are not zero. The next
    // text has neither, just a sign in front.
    EXPECT_EQ(span.ToString(), "1.02:03:04.5000000");
    EXPECT_EQ((-TimeSpan(0, 5, 0)).ToString(), "-00:05:00");
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    // The components of a negative span are negative themselves.
    EXPECT_EQ(TimeSpan::FromHours(-2).Hours(), -2);
    EXPECT_THROW((void)TimeSpan::FromSeconds(1e300), std::out_of_range);
}

TEST(TimeSpan, CustomFormatsEscapeEveryLiteral) {
    const TimeSpan span(2, 5, 9);
    EXPECT_EQ(span.ToString(R"(hh\h\ mm\m)"), "02h 05m");
    EXPECT_EQ(span.ToString(R"(mm\m\ ss\s)"), "05m 09s");
    EXPECT_EQ(span.ToString(R"(h\:m\:s)"), "2:5:9");
    EXPECT_EQ(span.ToString("d'd 'hh"), "0d 02");
    // With f the trailing zero of 230 milliseconds stays, with F it is dropped.
    EXPECT_EQ(TimeSpan(0, 0, 0, 1, 230).ToString(R"(ss\.fff)"), "01.230");
    EXPECT_EQ(TimeSpan(0, 0, 0, 1, 230).ToString(R"(ss\.FFF)"), "01.23");
    // The sign is not written by a custom format.
    EXPECT_EQ((-span).ToString(R"(hh\h)"), "02h");
    // Unescaped literals are invalid, as are too many digits of a component.
    EXPECT_THROW((void)span.ToString("hh:mm"), FormatError);
    EXPECT_THROW((void)span.ToString("hh mm"), FormatError);
    EXPECT_THROW((void)span.ToString("hhh"), FormatError);
    // The backslash at the end has no character left to escape.
    EXPECT_THROW((void)span.ToString(R"(hh\)"), FormatError);
}

TEST(DateTimeText, CustomAndStandardFormats) {
    const DateTime value(2024, 3, 5, 7, 8, 9, 45);
    struct Case {
        const char* format;
        const char* expected;
    };
    // A single letter is a standard format, so "d" gives the whole short date. "%d" makes the same
    // letter a custom format for the day alone, and a backslash makes it a literal.
    for (const Case& c : {Case{"dd/MM/yyyy HH:mm:ss", "05/03/2024 07:08:09"},
                          Case{"yyyy-MM-dd-HH-mm-ss", "2024-03-05-07-08-09"},
                          Case{"yyyyMMdd_HHmmss", "20240305_070809"},
                          Case{"d/M/yy h:m:s tt", "5/3/24 7:8:9 AM"},
                          Case{"ddd, dd MMM yyyy", "Tue, 05 Mar 2024"},
                          Case{"dddd MMMM", "Tuesday March"},
                          Case{"HH:mm:ss.fff", "07:08:09.045"},
                          Case{"ss.FFFFFFF", "09.045"},
                          Case{"'Day' d", "Day 5"},
                          Case{"%d", "5"},
                          Case{R"(\d d)", "d 5"},
                          Case{"G", "03/05/2024 07:08:09"},
                          Case{"d", "03/05/2024"},
                          Case{"s", "2024-03-05T07:08:09"}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(value.ToString(c.format), c.expected);
    }
    EXPECT_EQ(value.ToString(), "03/05/2024 07:08:09");
    // When F leaves no digits, the point before it goes too.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0).ToString("ss.FFF"), "00");
    EXPECT_EQ(DateTime(2024, 3, 5, 13, 0, 0).ToString("hh tt"), "01 PM");
    // The trailing Z comes from the UTC kind.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Utc).ToString("o"), "2024-03-05T00:00:00.0000000Z");
    // A single letter that names no standard format is an error, not literal text.
    EXPECT_THROW((void)value.ToString("Q"), FormatError);
    EXPECT_THROW((void)value.ToString("'open"), FormatError);
}

TEST(DateTimeText, ExactParseMatchesWholeTextOnly) {
    const DateTime parsed = DateTime::ParseExact("05/03/2024 07:08:09", "dd/MM/yyyy HH:mm:ss", DateTimeKind::Utc);
    EXPECT_EQ(parsed, DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseExact("2024-03-05-07-08-09", "yyyy-MM-dd-HH-mm-ss").Kind(), DateTimeKind::Unspecified);
    // The two-digit year 24 is read as 2024, and PM turns hour 1 into 13.
    EXPECT_EQ(DateTime::ParseExact("5/3/24 1:02 PM", "d/M/yy h:mm tt"), DateTime(2024, 3, 5, 13, 2, 0));
    // On the twelve-hour clock 12 AM is the start of the day, hence hour 0.
    EXPECT_EQ(DateTime::ParseExact("12:00 AM", "hh:mm tt").Hour(), 0);
    EXPECT_EQ(DateTime::ParseExact("Mar 2024", "MMM yyyy").Month(), 3);
    // Seven digits count single ticks: 0450000 is 450,000 ticks, or 45 milliseconds.
    EXPECT_EQ(DateTime::ParseExact("09.0450000", "ss.fffffff").Millisecond(), 45);

    // Among these are spaces at either end, one digit where dd wants two, and a two-digit year.
    // Others have the right shape but name no real moment, such as 31 February, month 13 or hour
    // 24.
    for (const char* bad : {"2024-03-05", "05/03/2024 07:08:09 ", " 05/03/2024 07:08:09", "5/03/2024 07:08:09",
                            "31/02/2024 07:08:09", "05/13/2024 07:08:09", "05/03/2024 24:00:00", "05/03/24 07:08:09",
                            ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::TryParseExact(bad, "dd/MM/yyyy HH:mm:ss").has_value());
    }
    EXPECT_THROW((void)DateTime::ParseExact("x", "yyyy"), FormatError);
}

// A format that is not valid gives nothing from TryParseExact and a FormatError from ParseExact; a long run of
// year letters neither overflows nor matches.
TEST(DateTimeText, TryParseExactNeverThrows) {
    struct Case {
        std::string text;
        std::string format;
    };
    // Most texts repeat what stands before the faulty part of the format, so the refusal comes
    // from the format itself: an offset or zone letter, an escape, quote or percent sign left
    // open, an empty format, or eight fraction digits where seven is the limit.
    for (const Case& c : {Case{"2024 +01", "yyyy z"}, Case{"2024Z", "yyyyK"}, Case{"2024\\", "yyyy\\"},
                          Case{"2024 'x", "yyyy 'x"}, Case{"2024%", "yyyy%"}, Case{"x", ""},
                          Case{"12.12345678", "ss.ffffffff"}}) {
        SCOPED_TRACE(c.format);
        std::optional<DateTime> value;
        EXPECT_NO_THROW(value = DateTime::TryParseExact(c.text, c.format));
        EXPECT_FALSE(value.has_value());
        EXPECT_THROW((void)DateTime::ParseExact(c.text, c.format), FormatError);
    }
    // Nineteen nines already exceed the largest signed 64-bit number, about 9.22e18, and twenty
    // exceed the unsigned one. Adding up the digits without a limit would overflow.
    for (int letters : {19, 20, 25, 40}) {
        SCOPED_TRACE(letters);
        const std::string digits(static_cast<std::size_t>(letters), '9');
        EXPECT_FALSE(DateTime::TryParseExact(digits, std::string(static_cast<std::size_t>(letters), 'y')).has_value());
    }
    // The length alone is no reason to refuse: 17 zeros and 2024 make 21 digits for 21 letters,
    // and the year is still 2024. Writing pads with zeros in the same way.
    EXPECT_EQ(DateTime::ParseExact(std::string(17, '0') + "2024", std::string(21, 'y')).Year(), 2024);
    EXPECT_EQ(DateTime(2024, 3, 5).ToString(std::string(20, 'y')), std::string(16, '0') + "2024");
}

TEST(DateTimeText, DefaultTextReadsBack) {
    const DateTime value(2024, 11, 30, 23, 59, 58);
    // An empty optional is unequal to any value, so this also fails when nothing could be read.
    EXPECT_EQ(DateTime::TryParse(value.ToString()), value);
    // Spaces around the text and single digits are accepted here, unlike in the exact parse. The
    // month comes first.
    EXPECT_EQ(DateTime::TryParse(" 3/5/2024 7:08:09 "), DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(DateTime::TryParse("3/5/2024"), DateTime(2024, 3, 5));
    EXPECT_EQ(DateTime::TryParse("3/5/2024 7:08:09 PM"), DateTime(2024, 3, 5, 19, 8, 9));
    EXPECT_EQ(DateTime::TryParse("2024-03-05T07:08:09"), DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(DateTime::TryParse("3/5/2024", DateTimeKind::Local)->Kind(), DateTimeKind::Local);
    EXPECT_FALSE(DateTime::TryParse("").has_value());
    EXPECT_FALSE(DateTime::TryParse("soon").has_value());
    // A month of 13 is refused; day and month are not swapped to make the text fit.
    EXPECT_FALSE(DateTime::TryParse("13/1/2024").has_value());
}

TEST(DateTimeBinary, UtcAndUnspecifiedKeepTheirTicksAndKind) {
    const DateTime utc(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc);
    // The ticks take the low 62 bits and the kind the top two. UTC sets bit 62, and an unspecified
    // value sets neither, so its binary form equals its ticks.
    EXPECT_EQ(static_cast<std::uint64_t>(utc.ToBinary()), static_cast<std::uint64_t>(utc.Ticks()) | (1ULL << 62));
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Ticks(), utc.Ticks());

    const DateTime plain(2024, 3, 5);
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    EXPECT_EQ(DateTime::FromBinary(plain.ToBinary()).Kind(), DateTimeKind::Unspecified);

    // One tick past the maximum sets no kind bit, so it is refused for its range.
    EXPECT_THROW((void)DateTime::FromBinary(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTimeBinary, LocalIsStoredAsUtcAndReadInTheReadersZone) {
    ScopedTimeZone zone(kCentralEurope);
    const DateTime summer(2024, 7, 1, 12, 0, 0, DateTimeKind::Local);  // UTC+2
    const std::int64_t binary = summer.ToBinary();
    // Bit 63 marks a local value, which makes the stored number negative. Clearing the top two
    // bits leaves the UTC ticks: 12:00 minus two hours is 10:00.
    EXPECT_NE(static_cast<std::uint64_t>(binary) & (1ULL << 63), 0U);
    EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) & ~(3ULL << 62)),
              DateTime(2024, 7, 1, 10, 0, 0).Ticks());

    const DateTime back = DateTime::FromBinary(binary);
    EXPECT_EQ(back, summer);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);

    // The decimal text form the energy timer keeps reads back the same.
    EXPECT_EQ(DateTime::FromBinary(std::stoll(std::to_string(binary))), summer);

    // The same number is now read under UTC and gives 10:00, because the instant is stored and not
    // the clock reading. This scope ends before the outer one, as the restoring order needs.
    ScopedTimeZone elsewhere("UTC0");
    EXPECT_EQ(DateTime::FromBinary(binary), DateTime(2024, 7, 1, 10, 0, 0));
}

TEST(DateTimeBinary, LocalNearYearOneWrapsBelowZero) {
    ScopedTimeZone zone("XYZ-3");  // UTC+3 all year
    // 01:00 minus three hours lies two hours before the first tick, at −72,000,000,000. That wraps
    // within the 62 tick bits, and reading must undo it to arrive at 01:00 again.
    const DateTime early(1, 1, 1, 1, 0, 0, DateTimeKind::Local);
    const std::int64_t binary = early.ToBinary();
    EXPECT_EQ(DateTime::FromBinary(binary), early);
}

TEST(DateTimeZone, LocalAndUniversalConversionsFollowTheZoneRules) {
    ScopedTimeZone zone(kCentralEurope);
    const DateTime winterUtc(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    const DateTime summerUtc(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc);
    // The same UTC hour becomes 13:00 in January and 14:00 in July, so the offset has to be looked
    // up for the date being converted.
    EXPECT_EQ(winterUtc.ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
    EXPECT_EQ(summerUtc.ToLocalTime(), DateTime(2024, 7, 15, 14, 0, 0));
    EXPECT_EQ(summerUtc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summerUtc.ToLocalTime().ToUniversalTime(), summerUtc);
    EXPECT_EQ(DateTime::LocalUtcOffset(winterUtc), TimeSpan(1, 0, 0));
    // An unspecified value counts as UTC going local and as local going universal.
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime().Hour(), 13);
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToUniversalTime().Hour(), 11);
    // Clamped at the ends of the range.
    EXPECT_EQ(DateTime::MaxValue().SpecifyKind(DateTimeKind::Utc).ToLocalTime().Ticks(), DateTime::MaxTicks);
    // Midnight on the first day would be an hour below zero in UTC, so the result stops at tick 0.
    EXPECT_EQ(DateTime(1, 1, 1, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
}

TEST(SystemClockTest, FakeClockStandsInForTheRealOne) {
    // The test keeps its own pointer so that it can move the clock after installing it. An offset
    // of two hours makes 07:00 UTC read as 09:00 local.
    auto fake = std::make_shared<FakeSystemClock>(DateTime(2024, 3, 5, 7, 0, 0), TimeSpan(2, 0, 0));
    {
        // The inner block ends the scope early, so that the check after it reads the restored
        // clock.
        ScopedSystemClock scope(fake);
        EXPECT_EQ(SystemClock::Current().UtcNow(), DateTime(2024, 3, 5, 7, 0, 0));
        EXPECT_EQ(SystemClock::Current().UtcNow().Kind(), DateTimeKind::Utc);
        EXPECT_EQ(SystemClock::Current().LocalNow(), DateTime(2024, 3, 5, 9, 0, 0));
        EXPECT_EQ(SystemClock::Current().LocalNow().Kind(), DateTimeKind::Local);
        fake->Advance(TimeSpan(0, 0, 30));
        EXPECT_EQ(SystemClock::Current().UtcNow().Second(), 30);
    }
    // The real clock is back: it reads a present-day year.
    EXPECT_GE(SystemClock::Current().UtcNow().Year(), 2024);
}

}  // namespace
}  // namespace engine
