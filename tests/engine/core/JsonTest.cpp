/*
 * Checks how values are written as JSON text and read back, mostly through a small struct whose
 * members are listed in a macro. Writing is compared as exact text. Reading covers missing and
 * unknown members, the limits of int, and texts that are malformed or of the wrong shape. Failed
 * reads give an empty optional or a fallback, and a log capture checks the errors they report.
 */
#include "engine/core/Json.h"

#include <map>
#include <optional>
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
// The order of this list is the order of the members in the written text.
THORNVALE_JSON_TYPE(Slot, count, progress, name, colour, weights)

TEST(Json, WritesCompactTextInDeclaredOrderWithFloatsApartFromIntegers) {
    const Slot slot{3, 2.0f, "forge", Colour::Blue, {0.1f, 1.0f}};
    // The whole float 2 keeps its ".0", 0.1f is written in its short form and not with the digits
    // of its double value, and the enumeration is written as its number.
    EXPECT_EQ(ToJsonText(slot), R"({"count":3,"progress":2.0,"name":"forge","colour":2,"weights":[0.1,1.0]})");

    std::map<std::string, int> byName{{"b", 2}, {"a", 1}};
    EXPECT_EQ(ToJsonText(byName), R"({"a":1,"b":2})");
    // A Json object keeps the order of insertion, whereas the map above came out sorted by key.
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
    // Compared exactly and not within a tolerance, since the short text must still identify the
    // same float.
    EXPECT_EQ(back.progress, 0.3f);
}

// One reader for whole numbers: a number that does not fit an int is refused, never wrapped or truncated, and
// a member read into an int field names the member when it is refused.
TEST(Json, WholeNumbersOutsideTheIntRangeAreRefused) {
    struct Case {
        const char* text;
        std::optional<int> asInt;    // JsonInt: JSON integers only
        std::optional<int> asField;  // an int field: a whole float within the range too
    };
    // Cut down to 32 bits, 4294967298 would turn into 2 and 18446744073709551615 into −1, both
    // plausible values. The smallest int is written as −2147483647 − 1 because 2147483648 on its
    // own does not fit an int.
    for (const Case& c : {Case{"7", 7, 7}, Case{"-2147483648", -2147483647 - 1, -2147483647 - 1},
                          Case{"2147483647", 2147483647, 2147483647}, Case{"2147483648", {}, {}},
                          Case{"-2147483649", {}, {}}, Case{"4294967298", {}, {}},
                          Case{"18446744073709551615", {}, {}}, Case{"1e117", {}, {}}, Case{"-1e117", {}, {}},
                          Case{"2.0", {}, 2}, Case{"2.5", {}, {}}, Case{"2147483648.0", {}, {}},
                          Case{"true", {}, {}}, Case{"\"3\"", {}, {}}}) {
        SCOPED_TRACE(c.text);
        const Json value = Json::parse(c.text);
        EXPECT_EQ(JsonInt(value), c.asInt);
        const std::optional<Slot> slot = TryReadJson<Slot>(std::string(R"({"count":)") + c.text + "}", "a slot");
        ASSERT_EQ(slot.has_value(), c.asField.has_value());
        if (slot) {
            EXPECT_EQ(slot->count, *c.asField);
        }
    }
    EXPECT_EQ(JsonIntMember(Json::parse(R"({"id":4294967298})"), "id"), std::nullopt);
    EXPECT_EQ(JsonIntMember(Json::parse(R"({"id":2})"), "id"), 2);

    // The capture starts after the loop, so the errors of the refused cases there are not counted
    // below.
    ScopedLogCapture capture;
    EXPECT_FALSE(TryReadJson<Slot>(R"({"count":1e117})", "a slot").has_value());
    EXPECT_FALSE(TryReadJson<std::vector<int>>("[1, 4294967298]", "a list").has_value());
    const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find("member 'count'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("4294967298"), std::string::npos) << errors[1];
}

TEST(Json, BadTextIsLoggedAndGivesTheFallback) {
    ScopedLogCapture capture;
    EXPECT_FALSE(TryParseJson("{not json", "the test text").has_value());
    // This text is valid JSON, but an object cannot be read as a list, so the fallback {7} comes
    // back and a second error is logged.
    EXPECT_EQ(ReadJsonOr<std::vector<int>>(R"({"a":1})", {7}, "a list"), std::vector<int>{7});
    ASSERT_EQ(capture.Sink().Lines(LogLevel::Error).size(), 2U);
    EXPECT_TRUE(capture.Sink().Lines(LogLevel::Error)[0].starts_with("Could not read the test text as JSON: "));
}

TEST(Json, InvalidUtf8IsWrittenWithReplacementsRatherThanThrowing) {
    // The byte 0xFF never occurs in valid UTF-8.
    Json json = std::string("a\xff");
    EXPECT_NO_THROW((void)ToJsonText(json));
}

}  // namespace
}  // namespace engine
