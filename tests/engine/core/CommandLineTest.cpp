/*
 * Checks the strict number readers and the argument reader that is built on callbacks. The number
 * readers take a text with an inclusive range and give no value for anything else. For the
 * argument reader, each case builds a fresh parser, runs it on a made-up argument list and sends
 * its output into temporary files. The outcome then decides which stream must hold text, and which
 * exit status and variables are expected.
 */
#include "engine/core/CommandLine.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CommandLine, NumbersAreReadOnlyWhenTheyAreWrittenPlainlyAndFit) {
    struct Whole {
        const char* text;
        std::optional<long long> value;
    };
    // The upper bound itself is accepted and one more is refused. "-5" fails here because the
    // range starts at 0, not because of its sign, as the call after the loop shows. The last text
    // is too long even for a long long.
    for (const Whole& c : {Whole{"0", 0}, Whole{"2147483647", 2147483647}, Whole{"-5", {}}, Whole{"2147483648", {}},
                           Whole{"3000000000", {}}, Whole{"0x10", {}}, Whole{"2.5", {}}, Whole{"1e3", {}},
                           Whole{"+3", {}}, Whole{" 7", {}}, Whole{"7 ", {}}, Whole{"", {}}, Whole{"-", {}},
                           Whole{"99999999999999999999999", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseWholeNumber(c.text, 0, 2147483647), c.value);
    }
    EXPECT_EQ(ParseWholeNumber("-5", -10, 10), -5);

    struct Decimal {
        const char* text;
        std::optional<double> value;
    };
    // Digits may be missing on one side of the point, but not on both. 40000000 is well formed and
    // fails just for being above the maximum.
    for (const Decimal& c : {Decimal{"2", 2.0}, Decimal{"2.5", 2.5}, Decimal{".5", 0.5}, Decimal{"3.", 3.0},
                             Decimal{"35791394", 35791394.0}, Decimal{"40000000", {}}, Decimal{"inf", {}},
                             Decimal{"nan", {}}, Decimal{"1e39", {}}, Decimal{"0x10", {}}, Decimal{"-1", {}},
                             Decimal{".", {}}, Decimal{"1.2.3", {}}, Decimal{"", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDecimalNumber(c.text, 0.0, 35791394.0), c.value);
    }
}

// Writes what Read prints into strings.
class CapturedStreams {
public:
    CapturedStreams() : out(std::tmpfile()), err(std::tmpfile()) {}
    ~CapturedStreams() {
        std::fclose(out);
        std::fclose(err);
    }
    // A copy would close the same two files a second time.
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    // Rewinding goes back to the start and also allows the switch from writing to reading, which C
    // requires on a stream opened for both. The character stays an int until it has been compared,
    // so that EOF remains distinct from the byte 0xFF.
    static std::string Text(std::FILE* file) {
        std::rewind(file);
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
        return text;
    }

    std::FILE* out;
    std::FILE* err;
};

TEST(CommandLine, HelpEndsWellAndEveryBadArgumentEndsWithTheUsageAndStatusTwo) {
    struct Case {
        std::vector<const char*> args;
        CommandLine::Outcome outcome;
        const char* error;  // a part of the error text; empty for none
    };
    for (const Case& c : {Case{{"--fast", "--count", "3"}, CommandLine::Outcome::Run, ""},
                          Case{{"--help"}, CommandLine::Outcome::Help, ""},
                          Case{{"--fast", "-h"}, CommandLine::Outcome::Help, ""},
                          Case{{"--slow"}, CommandLine::Outcome::Error, "unknown argument: --slow"},
                          Case{{"--count"}, CommandLine::Outcome::Error, "--count needs a value N"},
                          Case{{"--count", "0x10"}, CommandLine::Outcome::Error, "--count 0x10: not a count"},
                          Case{{"--count", "2.5"}, CommandLine::Outcome::Error, "--count 2.5: not a count"}}) {
        // Calling front on an empty vector is undefined, hence the check before it.
        SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
        bool fast = false;
        int count = 0;
        CommandLine line("demo", "usage: demo [--fast] [--count N]\n");
        // The callbacks hold references to fast and count, so both are declared before the parser
        // and outlive it.
        line.Flag("--fast", [&fast] { fast = true; });
        // The handler returns nothing to accept a value, or a reason to refuse it. The reason ends
        // up behind the option and its value, as in "--count 0x10: not a count".
        line.Option("--count", "N", [&count](std::string_view value) -> std::optional<std::string> {
            const std::optional<long long> number = ParseWholeNumber(value, 0, 100);
            if (!number) return "not a count";
            count = static_cast<int>(*number);
            return std::nullopt;
        });
        // The first entry is the program name, as in main, so the arguments under test start at
        // index 1.
        std::vector<const char*> argv{"demo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CapturedStreams streams;
        const CommandLine::Outcome outcome =
            line.Read(static_cast<int>(argv.size()), argv.data(), streams.out, streams.err);
        EXPECT_EQ(outcome, c.outcome);
        const std::string out = CapturedStreams::Text(streams.out);
        const std::string err = CapturedStreams::Text(streams.err);
        switch (c.outcome) {
            case CommandLine::Outcome::Run:
                EXPECT_TRUE(fast);
                EXPECT_EQ(count, 3);
                // Joining the two texts checks in one step that a successful run prints nothing to
                // either stream.
                EXPECT_EQ(out + err, "");
                break;
            case CommandLine::Outcome::Help:
                EXPECT_EQ(CommandLine::ExitStatus(outcome), 0);
                // Requested help goes to the output stream, while the usage after an error goes to
                // the error stream, behind the message.
                EXPECT_EQ(out, "usage: demo [--fast] [--count N]\n");
                EXPECT_EQ(err, "");
                break;
            case CommandLine::Outcome::Error:
                EXPECT_EQ(CommandLine::ExitStatus(outcome), 2);
                EXPECT_EQ(out, "");
                EXPECT_EQ(err, std::string("demo: ") + c.error + "\nusage: demo [--fast] [--count N]\n");
                break;
        }
    }
}

}  // namespace
}  // namespace engine
