/*
 * Checks the line format of the static logger, which entries also go to the crash reports, and the
 * much quieter prefix-based logger. A scoped capture collects both the lines and the reports, so
 * each test sees only its own output.
 */
#include "game/core/Logger.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace Tarnwick::Managers {
// Needed only for its qualified name, which the logger turns into a dotted tag.
struct BattleTimeManager {};
}  // namespace Tarnwick::Managers

namespace {

TEST(Logger, LineFormsAndCrashReports) {
    engine::ScopedLogCapture capture;
    Logger::DebugLog("AdManager", "Updating consent management.");
    // The last argument decides about the crash report: false writes the line alone, true also
    // reports it, for warnings as well as errors.
    Logger::DebugLogError("AdManager", "quiet", false);
    Logger::DebugLogWarning("AdManager", "loud", true);
    Logger::DebugLog(Tarnwick::Managers::BattleTimeManager{}, "speed");
    // Text is used as the tag itself, whether literal or std::string; other objects are tagged
    // with their type name.
    const std::string tag = "Built";
    Logger::DebugLog(tag, "from a string");
    EXPECT_EQ(capture.Sink().Lines(),
              (std::vector<std::string>{"[AdManager] Updating consent management.", "[AdManager] quiet",
                                        "[AdManager] loud", "[Tarnwick.Managers.BattleTimeManager] speed",
                                        "[Built] from a string"}));
    ASSERT_EQ(capture.Crashes().Reports().size(), 1u);
    EXPECT_EQ(capture.Crashes().Reports()[0].message, "[AdManager] loud");
}

TEST(Logger, ExceptionWritesTwoEntriesAndReportsTheExceptionItself) {
    engine::ScopedLogCapture capture;
    Logger::DebugLogException(Tarnwick::Managers::BattleTimeManager{}, std::runtime_error("bad state"), true);
    const auto& entries = capture.Sink().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(entries[0].text, "[Tarnwick.Managers.BattleTimeManager] bad state");
    EXPECT_EQ(entries[1].level, engine::LogLevel::Exception);
    ASSERT_EQ(capture.Crashes().Reports().size(), 1u);
    // The report carries the exception's bare message, without the tag that the first log entry
    // has.
    EXPECT_EQ(capture.Crashes().Reports()[0].message, "bad state");
    EXPECT_EQ(capture.Crashes().Reports()[0].type, "std.runtime_error");
}

TEST(DebugLogging, WritesOnlyErrorsWithItsPrefix) {
    engine::ScopedLogCapture capture;
    DebugLogging logging(DebugLogging::DebugTypes::OnScreen, "[Ads]");
    // OnScreen was asked for, yet the type reads back as Console.
    EXPECT_EQ(logging.DebugType(), DebugLogging::DebugTypes::Console);
    logging.Log("a");
    logging.LogWarning("b");
    logging.LogError("c");
    // With None even errors are dropped, so "d" is absent below.
    DebugLogging silent(DebugLogging::DebugTypes::None, "x ");
    silent.LogError("d");
    EXPECT_EQ(capture.Sink().Lines(), (std::vector<std::string>{"[Ads] c"}));
}

}  // namespace
