/*
 * Builds the snake-case text byte by byte with ASCII tests, so bytes outside ASCII pass through
 * unchanged.
 */
#include "game/core/StringUtilities.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string StringUtilities::SentenceToSnakeNotation(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    std::string out;
    // One character yields at most two, an underscore and a letter, so this size is always enough.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            out += '_';
            continue;
        }
        if (IsUpper(c)) {
            if (i > 0) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        out += c;
    }
    return out;
}
