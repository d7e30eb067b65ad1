/*
 * Exercises the tuning table, which maps a name to one or more numbers read from tab-separated
 * text. The table is static and shared by all tests here, so a test that queries it loads its own
 * text first. ReadFromString throws on a bad line, while Init loads through Resources and reports
 * the error instead.
 */
#include "game/core/Variables.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"

namespace {

TEST(Variables, NumbersAndListsAreReadByName) {
    // Covers the tolerated variations in one text: both line endings, an extra third column, blank
    // lines, spaces around values, a plus sign and a number ending in a point.
    Variables::ReadFromString("StunTimes\t0.5,1,1.5\r\nWaitTimeForBasicChest\t3\textra field\n\n   \n"
                              "AttackSpeedVariance\t-0.1, +0.1 \nLone\t-2\nPlain\t7.\n");
    EXPECT_EQ(Variables::GetFloats("StunTimes"), (std::vector<float>{0.5f, 1.0f, 1.5f}));
    // The fraction is cut off, not rounded: 1.5 gives 1.
    EXPECT_EQ(Variables::GetInt("StunTimes", 2), 1);
    EXPECT_EQ(Variables::GetInt(Variables::WaitTimeForBasicChest, 0), 3);
    EXPECT_EQ(Variables::GetFloats("AttackSpeedVariance"), (std::vector<float>{-0.1f, 0.1f}));
    EXPECT_EQ(Variables::GetFloats("Lone"), std::vector<float>{-2.0f});
    EXPECT_EQ(Variables::GetInt("Lone", 0), -2);
    EXPECT_EQ(Variables::GetFloat("Plain", 0), 7.0f);
}

TEST(Variables, MissingNamesAndIndexesThrow) {
    Variables::ReadFromString("StunTimes\t0.5,1,1.5\n");
    // Names are matched by exact case.
    EXPECT_THROW((void)Variables::GetFloats("stuntimes"), MissingTuningValueError);
    // Three values have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW((void)Variables::GetFloat("StunTimes", 3), MissingTuningValueError);
    EXPECT_THROW((void)Variables::GetInt("StunTimes", -1), MissingTuningValueError);
}

TEST(Variables, BadLinesStopTheLoadAndKeepTheNamesBeforeThem) {
    struct Case {
        std::string text;
        const char* message;  // empty: only the kind of error is checked
    };
    // In each case A is read before the bad line and must survive. A list with one bad element
    // adds nothing for B, not even the elements before it, and C after a bad line is not reached.
    for (const Case& c : {Case{"A\t1\nB\t\nC\t3\n", "No value found for variable B"},
                          Case{"A\t1\nB\n", "No value found for variable B"},
                          Case{"A\t1\nA\t2\n", "Duplicate Entry found for variable A"},
                          Case{"A\t1\nB\t1,x,3\n", ""},
                          // Too large for a float, alone and in a list.
                          Case{"A\t1\nB\t" + std::string(60, '9') + "\n", ""},
                          Case{"A\t1\nB\t1,1" + std::string(60, '0') + "\n", ""}}) {
        SCOPED_TRACE(c.text);
        try {
            Variables::ReadFromString(c.text);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const TuningTableError& error) {
            if (c.message[0] != '\0') {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
        EXPECT_TRUE(Variables::Contains("A"));
        EXPECT_FALSE(Variables::Contains("B"));
        EXPECT_FALSE(Variables::Contains("C"));
    }
}

TEST(Variables, ReloadingReplacesTheWholeTable) {
    Variables::ReadFromString("Old\t1\nKept\t2\n");
    Variables::ReadFromString("Kept\t5\n");
    EXPECT_FALSE(Variables::Contains("Old"));
    EXPECT_EQ(Variables::GetInt("Kept", 0), 5);
}

// Runs against the real table, so an edit to that data can fail here without any change to the
// code.
TEST(Variables, TheShippedTableHoldsEveryNameTheGameReads) {
    Variables::Init();
    EXPECT_GT(Variables::GetInt(Variables::WaitTimeForBasicChest, 0), 0);
    EXPECT_GT(Variables::GetInt(Variables::WaitTimeForEpicChest, 0), Variables::GetInt(Variables::WaitTimeForBasicChest, 0));
    EXPECT_GT(Variables::GetFloat(Variables::MaxSkipCostForBasicChest, 0), 0.0f);
    EXPECT_GT(Variables::GetFloat(Variables::MaxSkipCostForEpicChest, 0), 0.0f);
    EXPECT_EQ(Variables::GetFloats(Variables::StunTimes).size(), 3U);  // Light, Moderate, Heavy
    const std::vector<float>& variance = Variables::GetFloats(Variables::AttackSpeedVariance);
    // Stops here on a wrong size, because the next line indexes both elements.
    ASSERT_EQ(variance.size(), 2U);
    EXPECT_LT(variance[0], variance[1]);
    EXPECT_EQ(Variables::GetFloats(Variables::CoinRewardMultiplier).size(), 10U);  // ranks 1 to 10
}

TEST(Variables, InitReadsTheTableThroughTheResourcesAndKeepsGoingPastABadLine) {
    engine::ScopedLogCapture capture;
    engine::Resources::Register(std::string(Variables::ResourcePath), "First\t1\nBroken\t1,x\nLast\t3\n");
    Variables::Init();
    // Cleared before the checks, so that a failing ASSERT cannot leave the replacement text behind
    // for later tests.
    engine::Resources::ClearOverrides();
    EXPECT_EQ(Variables::GetInt("First", 0), 1);
    // Init returns normally, but reading stopped at the broken line, so the entry after it is
    // absent.
    EXPECT_FALSE(Variables::Contains("Last"));
    ASSERT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
    EXPECT_EQ(capture.Crashes().Reports().size(), 1U);
    Variables::Init();  // the shipped table again
    EXPECT_TRUE(Variables::Contains(Variables::StunTimes));
}

TEST(Variables, TablesAreReadOnlyFromInsideTheDataFolder) {
    engine::ScopedLogCapture capture;
    // Covers steps to a parent folder with either kind of slash, also in the middle of a path, and
    // paths that start at the root.
    for (const char* path : {"../secrets", "CSVs/../../etc/passwd", "/etc/passwd", "", "CSVs\\..\\..\\x"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(engine::Resources::LoadText(path).has_value());
    }
    // Each refused path logs one error. The count is taken before the lookups below, so they do
    // not affect it.
    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 5U);
    EXPECT_TRUE(engine::Resources::LoadText(Variables::ResourcePath).has_value());
    EXPECT_FALSE(engine::Resources::LoadText("CSVs/NoSuchTable").has_value());
}

}  // namespace
