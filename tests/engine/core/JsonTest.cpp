#include "engine/core/Json.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

enum class Colour : int { Red = 0, Green = 1, Blue = 2 };

struct Slot {
    int count = 0;
    float progress = 0.0f;
    std::string name;
    Colour colour = Colour::Red;
    std::vector<float> weights;
};
THORNVALE_JSON_TYPE(Slot, count, progress, name, colour, weights)

TEST(Json, WritesCompactTextInDeclaredOrderWithFloatsApartFromIntegers) {
    const Slot slot{3, 2.0f, "forge", Colour::Blue, {0.1f, 1.0f}};
    EXPECT_EQ(ToJsonText(slot), R"({"count":3,"progress":2.0,"name":"forge","colour":2,"weights":[0.1,1.0]})");

    std::map<std::string, int> byName{{"b", 2}, {"a", 1}};
    EXPECT_EQ(ToJsonText(byName), R"({"a":1,"b":2})");
    Json ordered = Json::object();
    ordered["zeta"] = 1;
    ordered["alpha"] = 2;
    EXPECT_EQ(ToJsonText(ordered), R"({"zeta":1,"alpha":2})");
}

TEST(Json, ReadingKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
    const std::optional<Slot> slot = TryReadJson<Slot>(R"({"name":"x","extra":true,"progress":0.5})", "a slot");
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->name, "x");
    EXPECT_FLOAT_EQ(slot->progress, 0.5f);
    EXPECT_EQ(slot->count, 0);
    EXPECT_TRUE(slot->weights.empty());
    // A float written and read back is the same float.
    const Slot back = *TryReadJson<Slot>(ToJsonText(Slot{0, 0.3f, "", Colour::Red, {}}), "a slot");
    EXPECT_EQ(back.progress, 0.3f);
}

TEST(Json, BadTextIsLoggedAndGivesTheFallback) {
    ScopedLogCapture capture;
    EXPECT_FALSE(TryParseJson("{not json", "the test text").has_value());
    EXPECT_EQ(ReadJsonOr<std::vector<int>>(R"({"a":1})", {7}, "a list"), std::vector<int>{7});
    ASSERT_EQ(capture.Sink().Lines(LogLevel::Error).size(), 2U);
    EXPECT_TRUE(capture.Sink().Lines(LogLevel::Error)[0].starts_with("Could not read the test text as JSON: "));
}

TEST(Json, InvalidUtf8IsWrittenWithReplacementsRatherThanThrowing) {
    Json json = std::string("a\xff");
    EXPECT_NO_THROW((void)ToJsonText(json));
}

}  // namespace
}  // namespace engine
