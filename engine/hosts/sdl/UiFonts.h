#pragma once
// Finds the font files of the UI at run time. A font name ("NotoSans", "NotoSansThai", "NotoSansArabic",
// "NotoSansCJKsc", "NotoSansCJKtc", "NotoSansCJKjp", "NotoSansCJKkr"; empty: the default) maps to the
// files the system's font packages install (fonts-noto-core, fonts-noto-cjk); a name whose file is missing
// falls back to the default, then to any font found, with one log line each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontFace {
    std::string path;
    int index = 0;  // the face inside a font collection
    friend bool operator==(const FontFace&, const FontFace&) = default;
    friend bool operator<(const FontFace& a, const FontFace& b) {
        return a.path != b.path ? a.path < b.path : a.index < b.index;
    }
};

class UiFonts final {
public:
    static constexpr std::string_view DefaultName = "NotoSans";

    // The files a font name may be found in, in order of preference.
    [[nodiscard]] static std::vector<FontFace> Candidates(std::string_view name);
    // The first candidate that exists, or none.
    [[nodiscard]] static std::optional<FontFace> Find(std::string_view name);
    // The face to draw `name` with: its own, else the default's, else any known one (logged once per name).
    [[nodiscard]] static std::optional<FontFace> Resolve(std::string_view name);
    // The font name fitting a text by its characters: the CJK faces for Han, kana and Hangul, the Thai and
    // Arabic faces for those scripts, else the default. `han` says which CJK face Han characters take.
    [[nodiscard]] static std::string ForText(std::string_view utf8, std::string_view han = "NotoSansCJKsc");
    // The code points of a UTF-8 text (invalid bytes become U+FFFD).
    [[nodiscard]] static std::vector<std::uint32_t> CodePoints(std::string_view utf8);
    // Forgets what was resolved (for tests).
    static void ClearCache();
};

}  // namespace engine
