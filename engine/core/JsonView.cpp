/*
 * Reads JSON text in one pass into a flat list of nodes, then answers lookups and conversions on
 * them. Read runs a JsonViewReader, whose ReadValue and container methods call each other down the
 * nesting; finished children wait on a shared stack until Close moves them to the child list.
 * Strings and keys are views into the text or into decoded copies the view holds, so the text must
 * outlive the view. When a reader method returns false the whole read gives nothing, and
 * TryParseJson then gives the text to the library.
 */
#include "engine/core/JsonView.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {

// Reads the common form of JSON into nodes and gives up wherever the library must read the text itself
// (see JsonView.h).
class JsonViewReader final {
public:
    JsonViewReader(std::string_view text, JsonView& view)
        : _at(text.data()), _end(text.data() + text.size()), _view(view) {}

    // Only blanks may follow the root value: for "1 2" reading stops at the 2 and the text is
    // refused. After a false the view may hold half-built nodes, which Read discards.
    bool ReadDocument() {
        if (_end - _at >= 3 && static_cast<unsigned char>(_at[0]) == 0xEF) return false;  // a byte order mark
        // A guess at the node count to spare reallocations: 800 bytes reserve 104 nodes. A denser
        // text still grows the list.
        _view._nodes.reserve(static_cast<std::size_t>(_end - _at) / 8 + 4);
        std::uint32_t root = 0;
        if (!ReadValue(root, 0)) return false;
        SkipBlanks();
        return _at == _end;
    }

private:
    // Bounds the recursion. The outermost container has depth 1, so 200 nested arrays are read and
    // the 201st is refused.
    static constexpr int MaximumDepth = 200;

    // Where bytes read as one word keep their text order, the string scan looks at eight bytes at a time.
    static constexpr bool WordScan = std::endian::native == std::endian::little;
    // Ones times a byte value repeats that value in all eight bytes: Ones * 0x20 is
    // 0x2020202020202020.
    static constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    static constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

    // Copies through memcpy because the text may start at any alignment. At least eight bytes must
    // be left at `at`.
    [[nodiscard]] static std::uint64_t Word(const char* at) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        return word;
    }

    // The high bit of each byte below `limit` (at most 0x80). Only the first such byte is sure to be marked
    // alone: a borrow may mark bytes after it too, which is all the scans need.
    [[nodiscard]] static std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
        // A byte below the limit wraps when the limit is subtracted and gets its high bit set:
        // 0x0A - 0x20 gives 0xEA, while 0x41 - 0x20 gives 0x21. The ~word term leaves out bytes
        // that had the high bit from the start.
        return (word - Ones * limit) & ~word & HighBits;
    }

    // The XOR turns a byte equal to c into zero, the one value below 1.
    [[nodiscard]] static std::uint64_t BytesEqual(std::uint64_t word, char c) {
        return BytesBelow(word ^ (Ones * static_cast<unsigned char>(c)), 1);
    }

    void SkipBlanks() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    // Returns an index, not a reference, since the next node may move the whole list in memory.
    std::uint32_t NewNode(JsonView::Kind kind) {
        _view._nodes.emplace_back();
        _view._nodes.back().kind = kind;
        return static_cast<std::uint32_t>(_view._nodes.size() - 1);
    }

    // `depth` is the number of containers open around this value. `index` has a meaning only when
    // the result is true.
    bool ReadValue(std::uint32_t& index, int depth) {
        SkipBlanks();
        if (_at == _end) return false;
        switch (*_at) {
            case '{': return ReadObject(index, depth + 1);
            case '[': return ReadArray(index, depth + 1);
            case '"': {
                std::string_view text;
                if (!ReadString(text)) return false;
                index = NewNode(JsonView::Kind::String);
                _view._nodes[index].text = text;
                return true;
            }
            case 't': return ReadWord("true", index, true);
            case 'f': return ReadWord("false", index, false);
            case 'n': return ReadWord("null", index, false);
            // Anything else goes to ReadNumber, which refuses a start other than a minus or a
            // digit; that also catches a stray ']' or ','.
            default: return ReadNumber(index);
        }
    }

    // What follows the word is left to the caller: "truex" reads as true, then fails at the x,
    // which is neither a blank, a separator nor the end.
    bool ReadWord(std::string_view word, std::uint32_t& index, bool value) {
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        index = NewNode(word == "null" ? JsonView::Kind::Null : JsonView::Kind::Boolean);
        _view._nodes[index].boolean = value;
        return true;
    }

    // The children's indices wait on a stack until their container is complete, then move to the child list.
    void Close(std::uint32_t index, std::size_t firstOnStack) {
        // The reference holds through this method because only the child list grows here, not the
        // nodes.
        JsonView::Node& node = _view._nodes[index];
        // For [1,[2,3]] the nodes are 0 outer, 1 the number 1, 2 inner, 3 and 4 its numbers. The
        // inner array closes first with children 3, 4 (first 0, count 2), then the outer adds 1, 2
        // (first 2, count 2). Each container's children thus lie side by side although the nodes
        // themselves are interleaved.
        node.first = static_cast<std::uint32_t>(_view._children.size());
        node.count = static_cast<std::uint32_t>(_stack.size() - firstOnStack);
        _view._children.insert(_view._children.end(), _stack.begin() + static_cast<std::ptrdiff_t>(firstOnStack),
                               _stack.end());
        _stack.resize(firstOnStack);
    }

    bool ReadObject(std::uint32_t& index, int depth) {
        if (depth > MaximumDepth) return false;
        ++_at;
        // The container takes its node before its children do, so the root value is node 0 in
        // every document.
        index = NewNode(JsonView::Kind::Object);
        // Entries from here up belong to this object; those below belong to the containers around
        // it.
        const std::size_t first = _stack.size();
        SkipBlanks();
        if (_at != _end && *_at == '}') {
            ++_at;
            Close(index, first);
            return true;
        }
        while (true) {
            SkipBlanks();
            // A comma leads back here, so a name must follow it and {"a":1,} is refused.
            if (_at == _end || *_at != '"') return false;
            std::string_view key;
            if (!ReadString(key)) return false;
            SkipBlanks();
            if (_at == _end || *_at != ':') return false;
            ++_at;
            // A repeated member is left to the library.
            for (std::size_t i = first; i < _stack.size(); ++i) {
                // Names are compared after decoding, so "a/b" and "a\/b" count as the same member.
                // Each name is checked against all earlier ones, so the cost grows with the square
                // of the member count.
                if (_view._nodes[_stack[i]].key == key) return false;
            }
            std::uint32_t member = 0;
            if (!ReadValue(member, depth)) return false;
            // The key is stored by index after the value is read, because reading it may have
            // reallocated the nodes.
            _view._nodes[member].key = key;
            // Pushed only once the value is complete, so that a nested container closing meanwhile
            // finds just its own children on top of the stack.
            _stack.push_back(member);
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
        Close(index, first);
        return true;
    }

    // Works as ReadObject without the names. After a comma a value must follow, so [1,] is
    // refused.
    bool ReadArray(std::uint32_t& index, int depth) {
        if (depth > MaximumDepth) return false;
        ++_at;
        index = NewNode(JsonView::Kind::Array);
        const std::size_t first = _stack.size();
        SkipBlanks();
        if (_at != _end && *_at == ']') {
            ++_at;
            Close(index, first);
            return true;
        }
        while (true) {
            std::uint32_t item = 0;
            if (!ReadValue(item, depth)) return false;
            _stack.push_back(item);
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
        Close(index, first);
        return true;
    }

    // The length of the well-formed UTF-8 sequence at `at` (first byte 0x80 or above), or 0.
    [[nodiscard]] std::size_t Utf8Length(const char* at) const {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(at[i]); };
        const auto left = static_cast<std::size_t>(_end - at);
        const auto in = [](unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; };
        const unsigned char first = byte(0);
        // Lead bytes 0xC0 and 0xC1 are left out: they could only spell ASCII in two bytes, which
        // UTF-8 forbids.
        if (in(first, 0xC2, 0xDF)) return left >= 2 && in(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (in(first, 0xE0, 0xEF)) {
            if (left < 3) return 0;
            // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one
            // above 0x9F would encode a surrogate.
            const unsigned char low = first == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = first == 0xED ? 0x9F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(first, 0xF0, 0xF4)) {
            if (left < 4) return 0;
            // The same for four bytes: 0xF0 needs at least 0x90 to avoid an overlong form, and
            // 0xF4 at most 0x8F to stay within U+10FFFF.
            const unsigned char low = first == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = first == 0xF4 ? 0x8F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // The bytes at which SkipPlain must stop: control characters, the quote, the backslash and
    // everything from 0x80 up. It has to mark the same bytes as the word test in SkipPlain.
    static constexpr std::array<bool, 256> Special = [] {
        std::array<bool, 256> special{};
        for (int c = 0; c < 0x20; ++c) special[static_cast<std::size_t>(c)] = true;
        for (int c = 0x80; c < 0x100; ++c) special[static_cast<std::size_t>(c)] = true;
        special['"'] = true;
        special['\\'] = true;
        return special;
    }();

    // Up to the next byte that is special in a string, or the end.
    void SkipPlain() {
        if (WordScan) {
            while (_end - _at >= 8) {
                const std::uint64_t word = Word(_at);
                const std::uint64_t special =
                    BytesBelow(word, 0x20) | (word & HighBits) | BytesEqual(word, '"') | BytesEqual(word, '\\');
                if (special != 0) {
                    // The lowest mark is the first special byte in text order, and it is exact
                    // even if a borrow marked later bytes. A mark in the third byte is bit 23, and
                    // 23 / 8 steps over the two plain bytes before it.
                    _at += std::countr_zero(special) / 8;
                    return;
                }
                _at += 8;
            }
        }
        while (_at != _end && !Special[static_cast<unsigned char>(*_at)]) ++_at;
    }

    // A view into the text, or into a decoded copy when the string has escapes.
    bool ReadString(std::string_view& result) {
        // Steps over the opening quote the caller has seen. From here `start` is the first byte
        // not yet copied into `decoded`.
        ++_at;
        const char* start = _at;
        std::string* decoded = nullptr;
        while (true) {
            SkipPlain();
            if (_at == _end) return false;
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') break;
            // JSON allows control characters in strings only as escapes.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (decoded == nullptr) {
                    // Each decoded string has its own allocation, so views into it stay valid when
                    // _decoded grows or the view is moved; a short string kept directly in the
                    // vector would move along with its characters.
                    _view._decoded.push_back(std::make_unique<std::string>());
                    decoded = _view._decoded.back().get();
                }
                // Copies the plain run before the escape. For a\nb this appends "a", ReadEscape
                // adds the line break, and the "b" follows after the closing quote is found.
                decoded->append(start, _at);
                if (!ReadEscape(*decoded)) return false;
                start = _at;
                continue;
            }
            const std::size_t length = Utf8Length(_at);  // c is 0x80 or above
            if (length == 0) return false;
            _at += length;
        }
        if (decoded != nullptr) {
            decoded->append(start, _at);
            result = *decoded;
        } else {
            result = std::string_view(start, static_cast<std::size_t>(_at - start));
        }
        ++_at;
        return true;
    }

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

    // Exact powers of ten: every one up to 1e22 is a double.
    static constexpr std::array<double, 23> PowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    // The digits are gathered while the number is scanned. A whole number of at most 18 digits cannot
    // overflow, and a decimal with at most 15 significant digits and a power of ten up to 22 either way is
    // one exact multiplication or division of two doubles, so correctly rounded: exactly what from_chars
    // gives. Anything longer goes through from_chars.
    bool ReadNumber(std::uint32_t& index) {
        // `start` keeps the minus sign in view, for from_chars reads the number again from there.
        const char* start = _at;
        const char* p = _at;
        const auto digit = [&] { return p != _end && *p >= '0' && *p <= '9'; };
        // At most 19 digits are gathered, and 19 nines still fit in 64 unsigned bits. `digits`
        // counts on past that, which sends longer numbers to from_chars.
        std::uint64_t mantissa = 0;
        int digits = 0;  // digits gathered into the mantissa, leading zeros included
        const auto gather = [&] {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++digits;
            ++p;
        };
        const bool negative = p != _end && *p == '-';
        if (negative) ++p;
        if (!digit()) return false;
        // A leading zero stands alone: in "01" the number ends after the 0, and the caller then
        // refuses the 1.
        if (*p == '0') {
            gather();
        } else {
            while (digit() && digits < 19) gather();
            while (digit()) {
                ++digits;
                ++p;
            }
        }
        bool isFloat = false;
        int fractionDigits = 0;
        if (p != _end && *p == '.') {
            ++p;
            if (!digit()) return false;
            while (digit() && digits < 19) {
                gather();
                ++fractionDigits;
            }
            while (digit()) {
                ++digits;
                ++p;
            }
            isFloat = true;
        }
        int exponent = 0;
        // Stops the exponent from growing before an int could overflow; 1e100000 clears the flag
        // and goes to from_chars.
        bool exponentFits = true;
        if (p != _end && (*p == 'e' || *p == 'E')) {
            ++p;
            bool exponentNegative = false;
            if (p != _end && (*p == '+' || *p == '-')) exponentNegative = *p++ == '-';
            if (!digit()) return false;
            while (digit()) {
                if (exponent < 10000) {
                    exponent = exponent * 10 + (*p - '0');
                } else {
                    exponentFits = false;
                }
                ++p;
            }
            if (exponentNegative) exponent = -exponent;
            isFloat = true;
        }
        _at = p;
        if (isFloat) {
            double number = 0.0;
            // The power of ten that applies to the mantissa as a whole number: 12.5e3 gathers 125
            // with one fraction digit, so the power is 3 - 1 = 2 and the result 125 * 100 = 12500.
            const int power = exponent - fractionDigits;
            if (digits <= 15 && exponentFits && power >= -22 && power <= 22) {
                const auto whole = static_cast<double>(mantissa);  // below 10^15: exact
                number = power < 0 ? whole / PowersOfTen[static_cast<std::size_t>(-power)]
                                   : whole * PowersOfTen[static_cast<std::size_t>(power)];
                // Negating the double at the end keeps the sign of -0.0, which an integer mantissa
                // could not carry.
                if (negative) number = -number;
            } else {
                const auto [end, error] = std::from_chars(start, p, number);
                // A number outside the range of a double, such as 1e400, is left to the library.
                if (error != std::errc() || end != p || !std::isfinite(number)) return false;
            }
            index = NewNode(JsonView::Kind::Float);
            _view._nodes[index].floatValue = number;
            return true;
        }
        if (negative) {
            std::int64_t number = 0;
            if (digits <= 18) {
                number = -static_cast<std::int64_t>(mantissa);
            } else {
                // Longer negatives are read down to the lowest 64-bit value; anything below that
                // is refused.
                const auto [end, error] = std::from_chars(start, p, number);
                if (error != std::errc() || end != p) return false;
            }
            index = NewNode(JsonView::Kind::Integer);
            _view._nodes[index].integerValue = number;
            return true;
        }
        std::uint64_t number = 0;
        if (digits <= 18) {
            number = mantissa;
        } else {
            const auto [end, error] = std::from_chars(start, p, number);
            if (error != std::errc() || end != p) return false;
        }
        index = NewNode(JsonView::Kind::Unsigned);
        _view._nodes[index].unsignedValue = number;
        return true;
    }

    const char* _at;
    const char* _end;
    JsonView& _view;
    // Finished children of all open containers, innermost on top; empty again once the root is
    // complete.
    std::vector<std::uint32_t> _stack;
};

std::optional<JsonView> JsonView::Read(std::string_view text) {
    JsonView view;
    if (!JsonViewReader(text, view).ReadDocument()) return std::nullopt;
    return view;
}

// Searches in text order. At most one member can match, since ReadObject refuses repeated names. A
// node that is not an object gives null, as a missing member does.
const JsonView::Node* JsonView::Member(const Node& object, std::string_view name) const {
    if (object.kind != Kind::Object) return nullptr;
    for (std::uint32_t i = 0; i < object.count; ++i) {
        const Node& member = _nodes[_children[object.first + i]];
        if (member.key == name) return &member;
    }
    return nullptr;
}

// Builds a Json that owns copies of all its strings, so it may outlive both the view and the text.
// The recursion is bounded by the reader's depth limit.
Json JsonView::ToJson(const Node& node) const {
    switch (node.kind) {
        case Kind::Null: return Json(nullptr);
        case Kind::Boolean: return Json(node.boolean);
        // The casts pick the library's number type, which keeps 2 an integer and 2.0 a float.
        case Kind::Unsigned: return Json(static_cast<Json::number_unsigned_t>(node.unsignedValue));
        case Kind::Integer: return Json(static_cast<Json::number_integer_t>(node.integerValue));
        case Kind::Float: return Json(static_cast<Json::number_float_t>(node.floatValue));
        case Kind::String: return Json(std::string(node.text));
        case Kind::Array: {
            Json value(Json::value_t::array);
            auto& items = value.get_ref<Json::array_t&>();
            items.reserve(node.count);
            for (std::uint32_t i = 0; i < node.count; ++i) items.push_back(ToJson(Child(node, i)));
            return value;
        }
        case Kind::Object: {
            Json value(Json::value_t::object);
            // Appends to the vector beneath the ordered map, which keeps text order and skips the
            // map's search for an existing key. That is correct only because the reader lets no
            // repeated name through.
            auto& members = static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>());
            members.reserve(node.count);
            for (std::uint32_t i = 0; i < node.count; ++i) {
                const Node& member = Child(node, i);
                members.emplace_back(std::string(member.key), ToJson(member));
            }
            return value;
        }
    }
    return Json();
}

// Follows the rules of JsonInt: 4294967298 and the float 2.0 both give nothing. The ranges are
// compared in 64 bits, before the cast could lose anything.
std::optional<int> JsonView::Int(const Node& node) {
    if (node.kind == Kind::Unsigned) {
        if (node.unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(node.unsignedValue);
    }
    if (node.kind == Kind::Integer) {
        if (node.integerValue < std::numeric_limits<int>::min() || node.integerValue > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(node.integerValue);
    }
    return std::nullopt;
}

// Takes each number kind, rounding to the nearest float: 16777217 becomes 16777216. Other kinds
// give 0, so a caller that must tell them from a real zero has to look at the kind.
float JsonView::Float(const Node& node) {
    switch (node.kind) {
        case Kind::Unsigned: return static_cast<float>(node.unsignedValue);
        case Kind::Integer: return static_cast<float>(node.integerValue);
        case Kind::Float: return static_cast<float>(node.floatValue);
        default: return 0.0f;
    }
}

}  // namespace engine
