/*
 * Checks the text forms of dates and time spans, including what each parser does with text it
 * cannot read. A fake clock fixes the current time wherever a test reads it.
 */
#include "game/core/TimeUtils.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/SystemClock.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using TarnWick::TimeUtils;

TEST(TimeUtils, DayFirstTextRoundTripsInUtc) {
    const DateTime value(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc);
    EXPECT_EQ(TimeUtils::SerialiseDateTime(value), "05/03/2024 07:08:09");
    const DateTime back = TimeUtils::ParseDateTime("05/03/2024 07:08:09");
    EXPECT_EQ(back, value);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    // Unreadable text gives DEFAULT instead of an exception. Days, months and hours need two
    // digits, and the time may not be left out.
    for (const char* bad : {"2024-03-05", "", "5/3/2024 7:08:09", "05/03/2024"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(TimeUtils::ParseDateTime(bad), TimeUtils::DEFAULT);
    }
    EXPECT_EQ(TimeUtils::DEFAULT.Ticks(), 0);
}

TEST(TimeUtils, NowIsTheClocksUtcTime) {
    auto clock = std::make_shared<engine::FakeSystemClock>(DateTime(2030, 12, 31, 23, 59, 59), TimeSpan(5, 0, 0));
    engine::ScopedSystemClock scope(clock);
    EXPECT_EQ(TimeUtils::Now(), DateTime(2030, 12, 31, 23, 59, 59));
    EXPECT_EQ(TimeUtils::SerialisedNow(), "31/12/2030 23:59:59");
    // This is local time: 23:59:59 plus the five hour offset falls in the next year.
    EXPECT_EQ(TWUtils::Other::StringToTime(""), DateTime(2031, 1, 1, 4, 59, 59));
}

TEST(TWUtilsOther, StringToTimeReadsTheDashedStampExactly) {
    EXPECT_EQ(TWUtils::Other::StringToTime("2024-03-05-07-08-09"), DateTime(2024, 3, 5, 7, 8, 9));
    // Unlike ParseDateTime, this parser throws when a separator differs.
    EXPECT_THROW((void)TWUtils::Other::StringToTime("2024-03-05 07:08:09"), engine::FormatError);
    EXPECT_EQ(TWUtils::Other::TimeToString(DateTime(2024, 3, 5, 7, 8, 9), "yyyy-MM-dd-HH-mm-ss"), "2024-03-05-07-08-09");
}

TEST(TWUtilsOther, TimeToDynamicStringShowsTheLargestUnitsOfTheDay) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    // Two units are shown at most, so seconds vanish once there are hours. Whole days are dropped:
    // one day and 30 minutes reads as 30m 00s.
    for (const Case& c : {Case{TimeSpan(2, 5, 9), "02h 05m"}, Case{TimeSpan(0, 5, 9), "05m 09s"},
                          Case{TimeSpan(0, 0, 9), "09s"}, Case{TimeSpan(0, 0, 45), "45s"}, Case{TimeSpan(), "00s"},
                          Case{TimeSpan(1, 0, 30, 0), "30m 00s"}, Case{TimeSpan(3, 23, 59, 1), "23h 59m"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TWUtils::Other::TimeToDynamicString(c.span), c.expected);
    }
}

}  // namespace
