/*
 * Maps UI font names to font files on disk and texts to font names, without opening a font itself.
 * Resolve takes the paths from Candidates, lets Find pick the first that exists, and keeps the
 * answer in a process-wide cache until ClearCache empties it. ForText works on the code points
 * that CodePoints decodes, and the name it returns can be given to Resolve.
 */
#include "engine/hosts/sdl/UiFonts.h"

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* NotoCore = "/usr/share/fonts/truetype/noto/";
constexpr const char* NotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The faces of the CJK collection, in its order.
int CjkIndex(std::string_view name) {
    // The result becomes FontFace::index, so each number must match the position of that face in
    // the collection file. -1 tells Candidates that the name is no CJK face.
    if (name == "NotoSansCJKjp") return 0;
    if (name == "NotoSansCJKkr") return 1;
    if (name == "NotoSansCJKsc") return 2;
    if (name == "NotoSansCJKtc") return 3;
    return -1;
}

// Holds failures too: an empty optional means the name was looked up and no file was found. The
// transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::optional<FontFace>, std::less<>>& Cache() {
    static std::map<std::string, std::optional<FontFace>, std::less<>> cache;
    return cache;
}

}  // namespace

std::vector<FontFace> UiFonts::Candidates(std::string_view name) {
    const std::string core(NotoCore);
    if (name.empty() || name == DefaultName) return {{core + "NotoSans-Regular.ttf", 0}, {DejaVu, 0}};
    if (name == "NotoSansThai") return {{core + "NotoSansThai-Regular.ttf", 0}, {core + "NotoLoopedThai-Regular.ttf", 0}};
    if (name == "NotoSansArabic") return {{core + "NotoSansArabic-Regular.ttf", 0}, {core + "NotoNaskhArabic-Regular.ttf", 0}};
    if (name == "NotoSansDevanagari") return {{core + "NotoSansDevanagari-Regular.ttf", 0}};
    if (const int index = CjkIndex(name); index >= 0) return {{NotoCjk, index}};
    // Any other name is taken as a file in the Noto folder.
    return {{core + std::string(name) + "-Regular.ttf", 0}};
}

std::optional<FontFace> UiFonts::Find(std::string_view name) {
    for (FontFace& face : Candidates(name)) {
        std::error_code error;
        // The error_code overload makes a path that can't be examined count as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(face.path, error)) return face;
    }
    return std::nullopt;
}

std::optional<FontFace> UiFonts::Resolve(std::string_view name) {
    auto& cache = Cache();
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    std::optional<FontFace> face = Find(name);
    // Used for the log only. The cache key stays the name as given, so an empty name and
    // "NotoSans" are separate entries and each logs its own line.
    const std::string shown = name.empty() ? std::string(DefaultName) : std::string(name);
    if (face) {
        EngineLog::Info(fmt::format("UI font {}: {} (face {})", shown, face->path, face->index));
    } else {
        face = Find(DefaultName);
        if (!face) face = FontFace{DejaVu, 0};
        std::error_code error;
        if (!std::filesystem::is_regular_file(face->path, error)) face.reset();
        EngineLog::Warning(fmt::format("No font file for the UI font {} (install fonts-noto-core and fonts-noto-cjk); "
                                       "using {}",
                                       shown, face ? face->path : std::string("no font: texts are not drawn")));
    }
    // Stored on success and on fallback alike, which is what keeps the disk search and the log
    // line to one per name.
    cache.emplace(std::string(name), face);
    return face;
}

void UiFonts::ClearCache() { Cache().clear(); }

std::vector<std::uint32_t> UiFonts::CodePoints(std::string_view utf8) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or a value
        // that can't start a sequence.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each following byte adds six more. For C3 A9
        // this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = length == 1 ? c : length == 2 ? (c & 0x1Fu) : length == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) valid = false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(valid ? cp : 0xFFFD);
        // After a bad sequence only one byte is skipped, so E4 41 42 gives U+FFFD, then A and B,
        // rather than losing the two letters.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// The first character inside one of these ranges decides and the rest is not read. Latin letters
// and digits match none and are passed over, so "HP" followed by Thai still gives NotoSansThai.
std::string UiFonts::ForText(std::string_view utf8, std::string_view han) {
    for (std::uint32_t cp : CodePoints(utf8)) {
        if (cp >= 0x0E00 && cp <= 0x0E7F) return "NotoSansThai";
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0xFB50 && cp <= 0xFEFF)) return "NotoSansArabic";
        if (cp >= 0x0900 && cp <= 0x097F) return "NotoSansDevanagari";
        if (cp >= 0x3040 && cp <= 0x30FF) return "NotoSansCJKjp";
        if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F)) {
            return "NotoSansCJKkr";
        }
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x3000 && cp <= 0x303F) ||
            (cp >= 0xFF00 && cp <= 0xFFEF)) {
            return std::string(han);
        }
    }
    return std::string(DefaultName);
}

}  // namespace engine
