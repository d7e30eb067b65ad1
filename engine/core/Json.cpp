#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/PlainJsonReader.h"

namespace engine {

namespace {

// A reader for the common form of the project's JSON files that builds the same values the library's parser
// builds, several times faster: the library scans through a character buffer per token and searches each
// object for every member it adds. It gives up (nothing) wherever it is unsure, and the library then reads
// the text itself.
class PlainJsonReader {
public:
    explicit PlainJsonReader(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    std::optional<Json> ReadDocument() {
        if (_end - _at >= 3 && static_cast<unsigned char>(_at[0]) == 0xEF) return std::nullopt;  // a byte order mark
        Json value;
        if (!ReadValue(value, 0)) return std::nullopt;
        SkipBlanks();
        if (_at != _end) return std::nullopt;
        return value;
    }

private:
    static constexpr int MaximumDepth = 200;

    void SkipBlanks() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    bool ReadValue(Json& value, int depth) {
        SkipBlanks();
        if (_at == _end) return false;
        switch (*_at) {
            case '{': return ReadObject(value, depth + 1);
            case '[': return ReadArray(value, depth + 1);
            case '"': {
                std::string text;
                if (!ReadString(text)) return false;
                value = Json(std::move(text));
                return true;
            }
            case 't': return ReadWord("true", value, Json(true));
            case 'f': return ReadWord("false", value, Json(false));
            case 'n': return ReadWord("null", value, Json(nullptr));
            default: return ReadNumber(value);
        }
    }

    bool ReadWord(std::string_view word, Json& value, Json made) {
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        value = std::move(made);
        return true;
    }

    // Members and items are gathered on the reader's stacks and moved into their container once it is
    // complete, so a container is allocated once at its size and never grows member by member.
    bool ReadObject(Json& value, int depth) {
        if (depth > MaximumDepth) return false;
        ++_at;
        SkipBlanks();
        const std::size_t first = _members.size();
        if (_at != _end && *_at == '}') {
            ++_at;
            value = Json(Json::value_t::object);
            return true;
        }
        while (true) {
            SkipBlanks();
            if (_at == _end || *_at != '"') return false;
            std::string key;
            if (!ReadString(key)) return false;
            SkipBlanks();
            if (_at == _end || *_at != ':') return false;
            ++_at;
            // A repeated member keeps the first one's place and the last one's value in the library; it
            // is left to the library.
            const std::uint32_t hash = Hash(key);
            for (std::size_t i = first; i < _members.size(); ++i) {
                if (_members[i].hash == hash && _members[i].key == key) return false;
            }
            _members.push_back({std::move(key), Json(), hash});
            // The slot is found again by index: reading the value may move the stack.
            const std::size_t slot = _members.size() - 1;
            Json member;
            if (!ReadValue(member, depth)) return false;
            _members[slot].value = std::move(member);
            SkipBlanks();
            if (_at == _end) return false;
            if (*_at == ',') {
                ++_at;
                continue;
            }
            if (*_at != '}') return false;
            ++_at;
            break;
        }
        value = Json(Json::value_t::object);
        auto& members = static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>());
        members.reserve(_members.size() - first);
        for (std::size_t i = first; i < _members.size(); ++i) {
            members.emplace_back(std::move(_members[i].key), std::move(_members[i].value));
        }
        _members.resize(first);
        return true;
    }

    bool ReadArray(Json& value, int depth) {
        if (depth > MaximumDepth) return false;
        ++_at;
        SkipBlanks();
        const std::size_t first = _items.size();
        if (_at != _end && *_at == ']') {
            ++_at;
            value = Json(Json::value_t::array);
            return true;
        }
        while (true) {
            Json item;
            if (!ReadValue(item, depth)) return false;
            _items.push_back(std::move(item));
            SkipBlanks();
            if (_at == _end) return false;
            if (*_at == ',') {
                ++_at;
                continue;
            }
            if (*_at != ']') return false;
            ++_at;
            break;
        }
        value = Json(Json::value_t::array);
        auto& items = value.get_ref<Json::array_t&>();
        items.reserve(_items.size() - first);
        for (std::size_t i = first; i < _items.size(); ++i) items.push_back(std::move(_items[i]));
        _items.resize(first);
        return true;
    }

    static std::uint32_t Hash(const std::string& text) {
        std::uint32_t hash = 2166136261u;
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    // The length of the well-formed UTF-8 sequence at `at` (first byte 0x80 or above), or 0.
    [[nodiscard]] std::size_t Utf8Length(const char* at) const {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(at[i]); };
        const auto left = static_cast<std::size_t>(_end - at);
        const auto in = [](unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; };
        const unsigned char first = byte(0);
        if (in(first, 0xC2, 0xDF)) return left >= 2 && in(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (in(first, 0xE0, 0xEF)) {
            if (left < 3) return 0;
            const unsigned char low = first == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = first == 0xED ? 0x9F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(first, 0xF0, 0xF4)) {
            if (left < 4) return 0;
            const unsigned char low = first == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = first == 0xF4 ? 0x8F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // The bytes a string's text cannot simply be copied past: the closing quote, an escape, control
    // characters and the lead bytes of UTF-8 sequences.
    static constexpr std::array<bool, 256> Special = [] {
        std::array<bool, 256> special{};
        for (int c = 0; c < 0x20; ++c) special[static_cast<std::size_t>(c)] = true;
        for (int c = 0x80; c < 0x100; ++c) special[static_cast<std::size_t>(c)] = true;
        special['"'] = true;
        special['\\'] = true;
        return special;
    }();

    bool ReadString(std::string& text) {
        ++_at;
        const char* start = _at;
        while (true) {
            while (_at != _end && !Special[static_cast<unsigned char>(*_at)]) ++_at;
            if (_at == _end) return false;
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c == '\\') {
                text.append(start, _at);
                if (!ReadEscape(text)) return false;
                start = _at;
                continue;
            }
            const std::size_t length = Utf8Length(_at);  // c is 0x80 or above
            if (length == 0) return false;
            _at += length;
        }
        text.append(start, _at);
        ++_at;
        return true;
    }

    // The escapes of one character; \u escapes are left to the library.
    bool ReadEscape(std::string& text) {
        if (_end - _at < 2) return false;
        char c = 0;
        switch (_at[1]) {
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            case '/': c = '/'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            default: return false;
        }
        text.push_back(c);
        _at += 2;
        return true;
    }

    // The library's number form: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; an integer without a sign
    // is unsigned, one with a sign signed, and anything with a fraction or an exponent a double.
    bool ReadNumber(Json& value) {
        const char* start = _at;
        const char* p = _at;
        const auto digit = [&] { return p != _end && *p >= '0' && *p <= '9'; };
        const bool negative = p != _end && *p == '-';
        if (negative) ++p;
        if (!digit()) return false;
        if (*p == '0') {
            ++p;
        } else {
            while (digit()) ++p;
        }
        bool isFloat = false;
        if (p != _end && *p == '.') {
            ++p;
            if (!digit()) return false;
            while (digit()) ++p;
            isFloat = true;
        }
        if (p != _end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != _end && (*p == '+' || *p == '-')) ++p;
            if (!digit()) return false;
            while (digit()) ++p;
            isFloat = true;
        }
        _at = p;
        if (isFloat) {
            double number = 0.0;
            const auto [end, error] = std::from_chars(start, p, number);
            // Out of range (overflow or underflow) is left to the library's own rules.
            if (error != std::errc() || end != p || !std::isfinite(number)) return false;
            value = Json(static_cast<Json::number_float_t>(number));
            return true;
        }
        if (negative) {
            std::int64_t number = 0;
            const auto [end, error] = std::from_chars(start, p, number);
            if (error != std::errc() || end != p) return false;
            value = Json(static_cast<Json::number_integer_t>(number));
            return true;
        }
        std::uint64_t number = 0;
        const auto [end, error] = std::from_chars(start, p, number);
        if (error != std::errc() || end != p) return false;
        value = Json(static_cast<Json::number_unsigned_t>(number));
        return true;
    }

    struct Member {
        std::string key;
        Json value;
        std::uint32_t hash;
    };

    const char* _at;
    const char* _end;
    std::vector<Member> _members;
    std::vector<Json> _items;
};

}  // namespace

namespace detail {

std::optional<Json> ParsePlainJson(std::string_view text) { return PlainJsonReader(text).ReadDocument(); }

}  // namespace detail

double JsonDoubleFromFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer.data(), nullptr);
}

std::optional<Json> TryParseJson(std::string_view text, std::string_view what) {
    if (std::optional<Json> quick = detail::ParsePlainJson(text)) return quick;
    // Whatever the quick reader leaves alone (bad text, duplicate members, \u escapes, deep nesting, numbers
    // past a double) the library reads, with its own values and error texts.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        detail::LogJsonReadError(what, error.what());
        return std::nullopt;
    }
}

namespace detail {

void LogJsonReadError(std::string_view what, std::string_view error) {
    EngineLog::Error(fmt::format("Could not read {} as JSON: {}", what, error));
}

void RethrowNamingMember(const nlohmann::json::exception& error, const char* name) {
    // The library's message starts with "[json.exception.<kind>.<id>] "; keep what follows it.
    std::string_view message = error.what();
    if (const std::size_t end = message.find("] "); message.starts_with("[json.exception.") && end != message.npos) {
        message.remove_prefix(end + 2);
    }
    const std::string text = fmt::format("member '{}': {}", name, message);
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&error) != nullptr) {
        throw nlohmann::json::out_of_range::create(error.id, text, static_cast<const Json*>(nullptr));
    }
    throw nlohmann::json::type_error::create(error.id, text, static_cast<const Json*>(nullptr));
}

}  // namespace detail

}  // namespace engine
