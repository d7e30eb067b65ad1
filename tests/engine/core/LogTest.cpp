/*
 * Checks that a ScopedLogCapture records lines in the order logged, and that asking for one level
 * leaves out the others.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EngineLog, CaptureSinkSeesLinesAtTheirLevels) {
    ScopedLogCapture capture;
    EngineLog::Info("a");
    EngineLog::Error("b");
    EXPECT_EQ(capture.Sink().Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(capture.Sink().Lines(LogLevel::Error), (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace engine
