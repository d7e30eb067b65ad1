#pragma once
// Reading a program's command line: a table of options, each a flag or an option with one value, checked
// numbers for the values, and the usual answers: "--help" (or "-h") prints the usage on standard output and
// ends the program with status 0; an unknown option, a missing value or a value that does not fit prints what
// is wrong and the usage on standard error and ends it with status 2.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A whole number in decimal digits with an optional leading '-', within [minimum, maximum]. Nothing for
// anything else: "0x10", "2.5", "1e3", "+3", " 7", "" and numbers past the range.
[[nodiscard]] std::optional<long long> ParseWholeNumber(std::string_view text, long long minimum, long long maximum);

// A decimal number: digits with an optional point and fraction ("2", "2.5", ".5"), an optional leading '-',
// within [minimum, maximum]. Nothing for anything else: "inf", "nan", "1e39", "0x10", "" and numbers past the
// range.
[[nodiscard]] std::optional<double> ParseDecimalNumber(std::string_view text, double minimum, double maximum);

struct CommandLineOption {
    std::string name;       // "--frames"
    std::string valueName;  // "N" for an option with a value; empty for a flag
    // Takes the value (empty for a flag). Nothing when it is taken, else what is wrong with it.
    std::function<std::optional<std::string>(std::string_view value)> take;
};

class CommandLine {
public:
    enum class Outcome { Run, Help, Error };

    // `usage` is the whole usage text, ending with a newline.
    CommandLine(std::string program, std::string usage) : _program(std::move(program)), _usage(std::move(usage)) {}

    CommandLine& Flag(std::string name, std::function<void()> set);
    CommandLine& Option(std::string name, std::string valueName,
                        std::function<std::optional<std::string>(std::string_view value)> take);
    // Reads the arguments in order. Help and Error have been reported when they come back.
    Outcome Read(int argc, const char* const* argv, std::FILE* out = stdout, std::FILE* err = stderr) const;
    // For a check across options after Read: reports the message and the usage; Error.
    Outcome Fail(std::string_view message, std::FILE* err = stderr) const;

    [[nodiscard]] const std::string& Usage() const { return _usage; }

    // The status a program ends with for an outcome other than Run: 0 for Help, 2 for Error.
    static int ExitStatus(Outcome outcome) { return outcome == Outcome::Help ? 0 : 2; }

private:
    std::string _program;
    std::string _usage;
    std::vector<CommandLineOption> _options;
};

}  // namespace engine
