#pragma once
// The build's version texts, as the settings screen shows them and the level-data file name uses them.

#include <string_view>

struct CurrentBundleVersion final {
    static constexpr std::string_view Version = "1.3.335";
    static constexpr std::string_view Code = "256";
    static constexpr std::string_view BuildDate = "2025-09-24";
    // The name the popups put in their texts.
    static constexpr std::string_view ProductName = "Thornvale Front";
};
