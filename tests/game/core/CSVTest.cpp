/*
 * Checks how a text asset becomes rows of fields: the first line is dropped as a header, and a
 * table without a data line gives no value and one error naming the asset.
 */
#include "game/core/CSV.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TextAsset.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(PopulateFromCSV, SkipsTheHeaderAndEmptyLines) {
    struct Case {
        const char* text;
        bool isTabs;
        Rows expected;
    };
    // Empty fields are kept, so ,x,, gives four. In tab mode a comma is ordinary text, and both
    // carriage returns after 2,3 are stripped.
    const std::vector<Case> cases{
        {"id,name\n1,a\n\n2,b", false, {{"1", "a"}, {"2", "b"}}},
        {"id,name\n1,a\n\n2,b\n", false, {{"1", "a"}, {"2", "b"}}},
        // A blank line still holds its carriage return when tested, so it gives a row of one empty field.
        {"id,name\r\n1,a\r\n\r\n2,b\r\n", false, {{"1", "a"}, {""}, {"2", "b"}}},
        {"h\n,x,,\n", false, {{"", "x", "", ""}}},
        {"h\n\"a,b\"\n", false, {{"\"a", "b\""}}},  // no quoting
        {"h\ta\n1\t2,3\r\r\n", true, {{"1", "2,3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rows = TWUtils::CSV::PopulateFromCSV(engine::TextAsset{"table", c.text}, c.isTabs);
        // Stops the case here, since an absent result must not be dereferenced below.
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, c.expected);
    }
}

TEST(PopulateFromCSV, NoDataLineIsAnErrorAndAbsent) {
    // Empty lines after the header do not count as data.
    for (const char* text : {"", "header only", "header\n", "header\n\n\n"}) {
        SCOPED_TRACE(text);
        engine::ScopedLogCapture capture;
        EXPECT_FALSE(TWUtils::CSV::PopulateFromCSV(engine::TextAsset{"Missions", text}, true).has_value());
        EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error),
                  std::vector<std::string>{"There was no data in this CSV: Missions"});
    }
}

}  // namespace
