/*
 * Keeps one process-wide table of named number lists, filled from tab-separated text. Init loads
 * the resource and hands its text to ReadFromString, turning a failure into a log line; a direct
 * caller of ReadFromString gets the exception instead. GetInt builds on GetFloat, and GetFloat on
 * GetFloats, so a missing name raises the same error from all three. Until a load has filled the
 * table, these lookups throw.
 */
#include "game/core/Variables.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

using Table = std::map<std::string, std::vector<float>, std::less<>>;

// Built on the first call, so it is ready even for code that runs during static initialisation.
Table& TheTable() {
    static Table table;
    return table;
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// Digits with an optional decimal point: the one-number form.
bool IsPlainNumber(std::string_view field) {
    // Needs at least one digit and allows one point: "5", ".5" and "5." pass, while ".", "-5" and
    // "1,2" do not.
    bool digit = false;
    bool point = false;
    for (char c : field) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

std::optional<float> ReadNumber(std::string_view piece) {
    std::string_view text = Trim(piece);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    // The fixed form has no exponent, so "1e3" stops at the "e" and fails the end check below.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The finite test is needed because std::from_chars also accepts the words for infinity and
    // NaN.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Empty pieces are kept: "1,,3" gives three, and an empty text gives one, so the result has at
// least one element. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void Variables::Init() {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(ResourcePath);
    if (!asset) {
        // Clearing drops values from an earlier load, so old numbers do not pass for current ones.
        TheTable().clear();
        Logger::DebugLogError("Variables", "The tuning table could not be loaded; every tuning value is missing.", true);
        return;
    }
    // A bad line must not stop the game's start-up: the names before it stay, the rest are missing.
    try {
        ReadFromString(asset->text);
    } catch (const TuningTableError& error) {
        Logger::DebugLogError("Variables",
                              fmt::format("The tuning table stops at a bad line ({}); the names after it are missing.",
                                          error.what()),
                              true);
    }
}

void Variables::ReadFromString(std::string_view text) {
    Table& table = TheTable();
    table.clear();
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only in front of a line feed. One that ends the text stays, and
        // ReadNumber trims it from the last value.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        normalised += text[i];
    }
    for (std::string_view line : Split(normalised, '\n')) {
        if (IsBlank(line)) continue;
        const std::vector<std::string_view> fields = Split(line, '\t');
        // The name is used exactly as written, so blanks around it are part of the key.
        const std::string name(fields[0]);
        // Checked explicitly because emplace would silently keep the first entry.
        if (table.contains(name)) throw TuningTableError("Duplicate Entry found for variable " + name);
        // Columns after the second are ignored.
        if (fields.size() < 2 || fields[1].empty()) throw TuningTableError("No value found for variable " + name);
        const std::string_view value = fields[1];
        std::vector<float> numbers;
        // A plain number is one piece; a number too large for a float is refused like any other bad number.
        const std::vector<std::string_view> pieces =
            IsPlainNumber(value) ? std::vector<std::string_view>{value} : Split(value, ',');
        {
            for (std::string_view piece : pieces) {
                std::optional<float> number = ReadNumber(piece);
                // An empty piece is refused too, so "1,,3" or a trailing comma ends the load.
                if (!number) {
                    throw TuningTableError(
                        fmt::format("The value \"{}\" of variable {} is not a number", Trim(piece), name));
                }
                numbers.push_back(*number);
            }
        }
        // Stored only once its whole list has been read, so a bad line leaves no partial entry.
        table.emplace(name, std::move(numbers));
    }
}

const std::vector<float>& Variables::GetFloats(std::string_view name) {
    const Table& table = TheTable();
    // The table's std::less<> comparison lets the view be looked up without building a string.
    auto it = table.find(name);
    if (it == table.end()) {
        throw MissingTuningValueError(fmt::format("The tuning table has no variable named {}", name));
    }
    return it->second;
}

float Variables::GetFloat(std::string_view name, int index) {
    const std::vector<float>& values = GetFloats(name);
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        throw MissingTuningValueError(
            fmt::format("Index {} is outside the {} values of variable {}", index, values.size(), name));
    }
    return values[static_cast<std::size_t>(index)];
}

int Variables::GetInt(std::string_view name, int index) {
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2. A double holds both int limits
    // exactly, which a float cannot.
    const double value = std::trunc(static_cast<double>(GetFloat(name, index)));
    // The table holds small numbers; a huge one is held at the ends rather than overflowing.
    if (value >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

bool Variables::Contains(std::string_view name) { return TheTable().contains(name); }
