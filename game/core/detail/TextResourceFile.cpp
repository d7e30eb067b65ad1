/*
 * Finds a text resource under the content folder and returns its whole contents, or logs an error
 * and returns nothing. The path is checked before the disk is touched, then tried with each listed
 * extension in turn.
 */
#include "game/core/detail/TextResourceFile.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "game/core/Logger.h"

namespace core_detail {

namespace {

constexpr std::string_view kTag = "Resources";

bool IsSafeRelative(std::string_view resourcePath) {
    if (resourcePath.empty()) return false;
    const std::filesystem::path path(resourcePath);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const std::filesystem::path& part : path) {
        if (part == "..") return false;
    }
    // Outside Windows a backslash is an ordinary character, so "..\x" would pass the loop above as
    // a single part.
    return resourcePath.find('\\') == std::string_view::npos;
}

}  // namespace

std::filesystem::path ContentRoot() {
    const char* dir = std::getenv("THORNVALE_CONTENT_DIR");
    // An empty variable counts as unset.
    if (dir != nullptr && dir[0] != '\0') return std::filesystem::path(dir);
    // This file sits at game/core/detail/ below the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data";
}

std::optional<std::string> LoadTextResource(std::string_view resourcePath) {
    if (!IsSafeRelative(resourcePath)) {
        Logger::DebugLogError(kTag, fmt::format("Refused the resource path \"{}\": it must be relative and stay "
                                                "inside the data folder",
                                                resourcePath));
        return std::nullopt;
    }
    const std::filesystem::path base = ContentRoot() / std::filesystem::path(resourcePath);
    static constexpr std::array<std::string_view, 4> extensions = {".csv", ".txt", ".tsv", ""};
    std::error_code error;
    for (std::string_view extension : extensions) {
        std::filesystem::path file = base;
        // Appends instead of replacing, so "Table.v2" becomes "Table.v2.csv".
        file += extension;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // From here on a failure ends the search: a .csv that cannot be read does not fall through
        // to the .txt.
        if (error) break;
        std::string text(static_cast<std::size_t>(size), '\0');
        // Binary mode keeps the bytes read equal to file_size; translated line endings could come
        // up short and fail the check below.
        std::ifstream in(file, std::ios::binary);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (!in.good() || in.gcount() != static_cast<std::streamsize>(text.size())) break;
        return text;
    }
    Logger::DebugLogError(kTag, fmt::format("No text resource \"{}\" in {}", resourcePath, ContentRoot().string()));
    return std::nullopt;
}

}  // namespace core_detail
