/*
 * Rewrites loosely written JSON into strict JSON in one pass from left to right, then hands it to
 * the strict parser. The pass copies characters and remembers the last one that was not a space,
 * which tells it where a member name may stand. Whatever it does not recognise is copied
 * unchanged, so rejecting bad input is left to the parser.
 */
#include "game/liveops/LenientJson.h"

#include <cctype>

namespace LenientJson {
namespace {

// The cast matters: a negative char, as in UTF-8 text where char is signed, is undefined input for
// std::isalpha.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The position after a string that starts at `begin` with the quote `quote`.
size_t SkipString(std::string_view text, size_t begin, char quote) {
    size_t i = begin + 1;
    while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
    // The step of two over an escape can run past the end, so an unclosed string is clamped to the
    // text's size.
    return i < text.size() ? i + 1 : text.size();
}

size_t SkipSpace(std::string_view text, size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    return i;
}

}  // namespace

std::string QuoteMemberNames(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    char lastSignificant = '\0';
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool atMemberName = lastSignificant == '{' || lastSignificant == ',';
        if (c == '"') {
            const size_t end = SkipString(text, i, '"');
            out.append(text.substr(i, end - i));
            lastSignificant = '"';
            i = end;
            continue;
        }
        if (c == '\'') {
            // A single-quoted text, as a member name or a value, becomes a double-quoted one.
            const size_t end = SkipString(text, i, '\'');
            // The length test rejects a lone quote at the very end and keeps the subtraction below
            // from wrapping. An empty '' passes and becomes "".
            if (end > i + 1 && text[end - 1] == '\'') {
                std::string_view inner = text.substr(i + 1, end - i - 2);
                out += '"';
                for (size_t k = 0; k < inner.size(); ++k) {
                    // JSON has no \' escape, so the backslash is dropped.
                    if (inner[k] == '\\' && k + 1 < inner.size() && inner[k + 1] == '\'') {
                        out += '\'';
                        ++k;
                        continue;
                    }
                    // A bare double quote would end the new string early: 'say "hi"' becomes "say
                    // \"hi\"".
                    if (inner[k] == '"') out += '\\';
                    out += inner[k];
                    // Other escapes are copied as a pair, so a quote that is already escaped does
                    // not get a second backslash.
                    if (inner[k] == '\\' && k + 1 < inner.size()) out += inner[++k];
                }
                out += '"';
                lastSignificant = '"';
                i = end;
                continue;
            }
        }
        if (atMemberName && IsNameStart(c)) {
            size_t end = i;
            while (end < text.size() && IsNamePart(text[end])) ++end;
            const size_t after = SkipSpace(text, end);
            // The colon tells a name from a value after a comma: in {a:1,b:2} the b is quoted, in
            // [true,false] the false is not.
            if (after < text.size() && text[after] == ':') {
                out += '"';
                out.append(text.substr(i, end - i));
                out += '"';
                lastSignificant = '"';
                i = end;
                continue;
            }
        }
        out += c;
        if (std::isspace(static_cast<unsigned char>(c)) == 0) lastSignificant = c;
        ++i;
    }
    return out;
}

engine::Json Parse(std::string_view text) { return engine::Json::parse(QuoteMemberNames(text)); }

}  // namespace LenientJson
