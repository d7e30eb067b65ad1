/*
 * Matches arguments against a table of options and hands each value to the option's own callback.
 * Flags and valued options share one callback form, and an empty value name tells them apart.
 * Reading stops at the first problem or request for help, but callbacks already run keep their
 * effect, so settings may be partly changed when the outcome is not Run. The number parsers are
 * separate helpers that check the text's form before converting it.
 */
#include "engine/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<long long> ParseWholeNumber(std::string_view text, long long minimum, long long maximum) {
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
    }
    long long value = 0;
    // The sign is passed along with the digits, so the lowest long long can be read too. Digits
    // beyond the type's range come back as an error, before the caller's limits are compared.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<double> ParseDecimalNumber(std::string_view text, double minimum, double maximum) {
    const std::string_view body = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    bool digit = false;
    bool point = false;
    for (char c : body) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Turns away "", "-" and ".", which pass the loop without a digit.
    if (!digit) return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (!(value >= minimum && value <= maximum)) return std::nullopt;
    return value;
}

// Wraps the setter in a callback that ignores the value and never reports a problem.
CommandLine& CommandLine::Flag(std::string name, std::function<void()> set) {
    _options.push_back({std::move(name), std::string(), [set = std::move(set)](std::string_view) {
                            set();
                            return std::optional<std::string>();
                        }});
    return *this;
}

CommandLine& CommandLine::Option(std::string name, std::string valueName,
                                 std::function<std::optional<std::string>(std::string_view value)> take) {
    _options.push_back({std::move(name), std::move(valueName), std::move(take)});
    return *this;
}

CommandLine::Outcome CommandLine::Fail(std::string_view message, std::FILE* err) const {
    // A string_view need not end in a null character, so its length is passed explicitly.
    std::fprintf(err, "%s: %.*s\n%s", _program.c_str(), static_cast<int>(message.size()), message.data(),
                 _usage.c_str());
    return Outcome::Error;
}

CommandLine::Outcome CommandLine::Read(int argc, const char* const* argv, std::FILE* out, std::FILE* err) const {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(_usage.c_str(), out);
            return Outcome::Help;
        }
        const CommandLineOption* option = nullptr;
        // The search runs through the whole table, so of two options with the same name the one
        // added last is used.
        for (const CommandLineOption& candidate : _options) {
            if (candidate.name == arg) option = &candidate;
        }
        if (option == nullptr) return Fail(fmt::format("unknown argument: {}", arg), err);
        std::string_view value;
        if (!option->valueName.empty()) {
            if (i + 1 >= argc) return Fail(fmt::format("{} needs a value {}", arg, option->valueName), err);
            // The next argument is taken whatever it looks like, so a negative number works as a
            // value, and a "--help" in this place is a value too.
            value = argv[++i];
        }
        // A returned string means the value was refused. An option given twice has its callback
        // run twice, in order.
        if (std::optional<std::string> problem = option->take(value)) {
            return Fail(fmt::format("{} {}: {}", arg, value, *problem), err);
        }
    }
    return Outcome::Run;
}

}  // namespace engine
