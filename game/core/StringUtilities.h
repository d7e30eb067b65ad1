#pragma once
// Small text functions.

#include <string>
#include <string_view>

class StringUtilities final {
public:
    // Trims the text, replaces every blank by "_", puts "_" before every capital that is not the first
    // character, then lower-cases it all: "Big Damage" becomes "big__damage".
    static std::string SentenceToSnakeNotation(std::string_view text);
};
