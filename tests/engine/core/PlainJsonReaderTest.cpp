/*
 * Holds the quick JSON reader, the JsonView and TryParseJson to the results of the JSON library.
 * Identical compares two values more strictly than ==, and the ViewReadsAs helpers first require
 * that both sides accept or both refuse a text, then compare the values. The tests feed in fixed
 * texts, generated numbers, strings and blanks shifted byte by byte, and the shipped data files.
 * The quick reader and the view may refuse valid but unusual JSON; TryParseJson must then still
 * give the library's value, or log the library's error for text that is not JSON.
 */
#include "engine/core/PlainJsonReader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"

namespace engine {
namespace {

// Equal as the library's == is not enough: 1 (unsigned) equals 1 (signed) and 1.0 there, and -0.0 equals 0.0.
::testing::AssertionResult Identical(const Json& a, const Json& b, const std::string& where = "$") {
    // Kinds are compared before anything else, so 1 read as unsigned against 1 read as signed
    // fails here, and below both sides can be read as the same kind.
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure() << where << ": " << a.type_name() << " against " << b.type_name();
    }
    switch (a.type()) {
        case Json::value_t::object: {
            // Seen as its Container, an object is indexed by position, so member order counts:
            // {"a":1,"b":2} against {"b":2,"a":1} fails at member 0.
            const auto& left = static_cast<const Json::object_t::Container&>(a.get_ref<const Json::object_t&>());
            const auto& right = static_cast<const Json::object_t::Container&>(b.get_ref<const Json::object_t&>());
            if (left.size() != right.size()) return ::testing::AssertionFailure() << where << ": member counts differ";
            for (std::size_t i = 0; i < left.size(); ++i) {
                if (left[i].first != right[i].first) {
                    return ::testing::AssertionFailure() << where << ": member " << i << " is " << left[i].first
                                                         << " against " << right[i].first;
                }
                // The path grows with the recursion, so a mismatch deep in a text is reported as,
                // say, $.sizes[1]; the first mismatch is returned as it stands and ends the walk.
                auto inner = Identical(left[i].second, right[i].second, where + "." + left[i].first);
                if (!inner) return inner;
            }
            return ::testing::AssertionSuccess();
        }
        case Json::value_t::array: {
            if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": lengths differ";
            for (std::size_t i = 0; i < a.size(); ++i) {
                auto inner = Identical(a[i], b[i], where + "[" + std::to_string(i) + "]");
                if (!inner) return inner;
            }
            return ::testing::AssertionSuccess();
        }
        case Json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            // Comparing the bytes tells -0.0 from 0.0 and shows a last-bit rounding difference,
            // even where the message prints both numbers alike.
            if (std::memcmp(&x, &y, sizeof x) != 0) {
                return ::testing::AssertionFailure() << where << ": " << x << " against " << y;
            }
            return ::testing::AssertionSuccess();
        }
        default:
            if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
            return ::testing::AssertionSuccess();
    }
}

// The view over a text reads exactly what the quick reader reads, and gives the same values.
::testing::AssertionResult ViewReadsAsQuickReader(const std::string& text) {
    const std::optional<Json> quick = detail::ParsePlainJson(text);
    const std::optional<JsonView> view = JsonView::Read(text);
    if (quick.has_value() != view.has_value()) {
        return ::testing::AssertionFailure() << "the quick reader " << (quick ? "reads" : "refuses") << " it, the view "
                                             << (view ? "reads" : "refuses") << " it";
    }
    // Refusal by both counts as agreement, so a caller that needs the text to be read has to check
    // that separately.
    if (!quick) return ::testing::AssertionSuccess();
    return Identical(view->ToJson(view->Root()), *quick);
}

TEST(PlainJsonReader, ReadsWhatTheLibraryReadsValueForValue) {
    const std::vector<std::string> texts = {
        R"({"id": 27, "name": "Alien", "sizes": [1, 1], "speed": 2.5, "boss": true, "none": null, "f": false})",
        R"([0, -0, 1, -1, 18446744073709551615, -9223372036854775808, 9223372036854775807])",
        R"([0.0, -0.0, 1e5, 1E+5, 2.5e-3, 1e-300, 0.1, 3.4028234663852886e38, 35.0, 43.8, 1.7976931348623157e308])",
        "  {\n\t\"a\" :\r\n [ ] , \"b\":{}, \"c\": [[[]]]}  \n",
        R"(["plain", "", "tab\t and \"quote\" \\ \/ \b\f\n\r", "caf\u00e9"])",
        "[\"\xc3\xa9t\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xed\x9f\xbf\", \"\x7f\"]",
        R"({"k\"ey": "v\/", "": 0, "k\"ex": [true]})",
        R"("only a string")",
        "12",
        "-3.25",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Json expected = Json::parse(text);
        const std::optional<Json> quick = detail::ParsePlainJson(text);
        EXPECT_TRUE(ViewReadsAsQuickReader(text));
        if (text.find("\\u") == std::string::npos) {
            ASSERT_TRUE(quick.has_value());
            EXPECT_TRUE(Identical(*quick, expected));
        }
        const std::optional<Json> read = TryParseJson(text, "the test text");
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(Identical(*read, expected));
    }
}

// Numbers are read as the library reads them, bit for bit and kind for kind: short decimals, long ones,
// powers of ten at the edge of what is exact, whole numbers at the edges of 64 bits.
TEST(PlainJsonReader, ReadsNumbersAsTheLibraryBitForBit) {
    // 9007199254740993 is 2^53 + 1, which no double can hold: as a whole number it must stay
    // exact, while with .0 it must round as the library rounds it, to 9007199254740992.
    std::vector<std::string> numbers = {
        "0", "-0", "0.0", "-0.0", "0e0", "-0e-5", "1e22", "1e23", "-1e22", "1e-22", "1e-23", "123456789012345",
        "1234567890123456", "999999999999999.9", "99999999999999.99", "0.000000000000001", "0.1", "0.2", "0.3",
        "2.2", "43.8", "3.4028234663852886e38", "9007199254740993", "9007199254740993.0", "4.9406564584124654e-324",
        "2.2250738585072014e-308", "1.7976931348623157e308", "1E+0022", "1e-0022", "123.456e-20", "123.456e20",
        "999999999999999", "999999999999999999", "1000000000000000000", "9999999999999999999",
        "18446744073709551615", "-999999999999999999", "-1000000000000000000", "-9223372036854775808",
        "5e-1", "25e-2", "0.00000000000000000001", "12345678901234.5e8", "1.00000000000000000001"};
    // The seed is fixed and the standard defines this generator's output, so a failing number
    // comes back on the next run.
    std::mt19937_64 random(20261229);
    for (int i = 0; i < 4000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int whole = static_cast<int>(random() % 18);
        // The first digit is 1 to 9 because JSON forbids leading zeros. With up to 17 digits after
        // it, the whole part has at most 18 digits and stays within 64 bits.
        text += std::to_string(random() % 9 + 1);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
        if (random() % 3 != 0) {
            text += '.';
            const int fraction = static_cast<int>(random() % 18) + 1;
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
        }
        // Exponents run from -30 to 30, so with 18 whole digits a number stays below 1e48, far
        // from the overflow that makes the library refuse a text such as 1e999.
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        SCOPED_TRACE(number);
        const std::string text = "[" + number + "]";
        const std::optional<JsonView> view = JsonView::Read(text);
        ASSERT_TRUE(view.has_value());
        EXPECT_TRUE(Identical(view->ToJson(view->Root()), Json::parse(text)));
    }
}

// Where the library reads a text without escapes of code points, the view reads it too, value for value;
// where the library refuses it, so does the view.
::testing::AssertionResult ViewReadsAsLibrary(const std::string& text) {
    std::optional<Json> expected;
    // A parse error is a normal outcome here: expected stays empty, and the refusal is then
    // compared with what the view does.
    try {
        expected = Json::parse(text);
    } catch (const nlohmann::json::exception&) {
    }
    const std::optional<JsonView> view = JsonView::Read(text);
    if (expected.has_value() != view.has_value()) {
        return ::testing::AssertionFailure() << "the library " << (expected ? "reads" : "refuses") << " it, the view "
                                             << (view ? "reads" : "refuses") << " it";
    }
    if (!expected) return ::testing::AssertionSuccess();
    return Identical(view->ToJson(view->Root()), *expected);
}

// Strings are scanned a word at a time: a byte that ends or breaks the plain run (a quote, an escape, a
// control byte, the start of a UTF-8 sequence, good or bad) is found at every place in a word, near the
// end of the text too; and runs of blanks of every length around values end where they should.
TEST(PlainJsonReader, ReadsStringsAndBlanksAsTheLibraryAtEveryPlace) {
    // Some pieces make the text invalid and some keep it valid, depending on the place: a lone
    // quote normally leaves stray text behind it, but in the unclosed form with nothing after it,
    // it closes the string.
    const std::vector<std::string> breaks = {
        "\"",       "\\\"",     "\\\\",     "\\n",      "\x01",     "\x1f",     "\n",       "\t",  " ",
        "\x7f",     "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc0\xaf", "\xff",     "\x80", "\xed\xa0\x80",
        "\xe2\x82", "!",        "~",        "\x20\x21", "#"};
    int read = 0;
    for (const std::string& piece : breaks) {
        // Moving the piece through offsets 0 to 17 takes it over every position in two 8-byte
        // spans and into a third.
        for (std::size_t before = 0; before <= 17; ++before) {
            for (std::size_t after : {std::size_t{0}, std::size_t{3}, std::size_t{9}}) {
                const std::string inner = std::string(before, 'a') + piece + std::string(after, 'b');
                for (const std::string& text : {"\"" + inner + "\"", "[\"" + inner + "\", 1]", "{\"" + inner + "\":0}",
                                                "\"" + inner}) {
                    SCOPED_TRACE(text);
                    EXPECT_TRUE(ViewReadsAsLibrary(text));
                    // Two readers that refuse everything would also agree, so accepted texts are
                    // counted and the check after the loops needs at least one.
                    if (JsonView::Read(text)) ++read;
                }
            }
        }
    }
    EXPECT_GT(read, 0);
    // JSON allows only space, tab, line feed and carriage return between tokens. The vertical tab,
    // form feed, \x1f, x and \xa0 must therefore make both sides refuse the text, wherever they
    // stand in the run.
    const std::vector<std::string> blanks = {"", " ", "\n", "\t", "\r", "\x0b", "\f", "\x1f", "x", "\xa0"};
    for (std::size_t spaces = 0; spaces <= 19; ++spaces) {
        for (const std::string& blank : blanks) {
            for (std::size_t more = 0; more <= 9; more += 3) {
                const std::string run = std::string(spaces, ' ') + blank + std::string(more, ' ');
                for (const std::string& text : {"[" + run + "1" + run + "," + run + "2]" + run,
                                                "{" + run + "\"a\"" + run + ":" + run + "true" + run + "}",
                                                run + "0" + run}) {
                    SCOPED_TRACE(text);
                    EXPECT_TRUE(ViewReadsAsLibrary(text));
                }
            }
        }
    }
}

TEST(PlainJsonReader, LeavesBadAndUnusualTextToTheLibrary) {
    struct Case {
        std::string text;
        bool isJson;  // the library reads it
    };
    const std::vector<Case> cases = {
        {"", false},
        {"{not json", false},
        {R"({"a": 1,})", false},
        {R"([1, 2)", false},
        {"[01]", false},
        {"[1.]", false},
        {"[-]", false},
        {"[.5]", false},
        {"[1e]", false},
        {"[+1]", false},
        {"[tru]", false},
        {"[1] [2]", false},
        {"[\"a\nb\"]", false},
        {"[\"\xc0\xaf\"]", false},
        {"[\"\xed\xa0\x80\"]", false},
        {"[\"\xf4\x90\x80\x80\"]", false},
        {"[\"\xe2\x82\"]", false},
        {R"(["\x"])", false},
        {"[1e999]", false},
        {R"({"a": 1, "a": 2, "b": 3})", true},
        {R"(["\u0041\ud83d\ude00"])", true},
        {"\xef\xbb\xbf[1]", true},
        {"[18446744073709551616, -9223372036854775809]", true},
        {std::string(300, '[') + std::string(300, ']'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both must refuse every row, the valid ones too, rather than return a value that might
        // differ from the library's.
        EXPECT_FALSE(detail::ParsePlainJson(c.text).has_value());
        EXPECT_FALSE(JsonView::Read(c.text).has_value());
        std::optional<Json> expected;
        std::string error;
        try {
            expected = Json::parse(c.text);
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
        }
        ASSERT_EQ(expected.has_value(), c.isJson);
        // Made anew in each round and only now, so it holds the lines of this one TryParseJson
        // call.
        ScopedLogCapture capture;
        const std::optional<Json> read = TryParseJson(c.text, "the test text");
        ASSERT_EQ(read.has_value(), c.isJson);
        if (read) {
            EXPECT_TRUE(Identical(*read, *expected));
            EXPECT_TRUE(capture.Sink().Lines(LogLevel::Error).empty());
        } else {
            const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_EQ(errors[0], "Could not read the test text as JSON: " + error);
        }
    }
}

// Every JSON file the game ships reads the same through the quick reader as through the library.
TEST(PlainJsonReader, ReadsEveryShippedJsonFileAsTheLibraryDoes) {
    const std::filesystem::path root = Resources::DataRoot();
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    int files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
        if (!file.is_regular_file() || file.path().extension() != ".json") continue;
        SCOPED_TRACE(file.path().generic_string());
        std::ifstream in(file.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<Json> expected;
        try {
            expected = Json::parse(text);
        } catch (const nlohmann::json::exception&) {
        }
        const std::optional<Json> quick = detail::ParsePlainJson(text);
        EXPECT_TRUE(ViewReadsAsQuickReader(text));
        // A file the quick reader refuses is not compared with the library here; one it accepts
        // must be valid JSON with the same values, and only those are counted.
        if (quick) {
            ASSERT_TRUE(expected.has_value());
            EXPECT_TRUE(Identical(*quick, *expected));
            ++files;
        }
    }
    // Guards against a pass without work, such as an empty data folder or a quick reader that
    // refuses nearly every file.
    EXPECT_GT(files, 50);
}

}  // namespace
}  // namespace engine
