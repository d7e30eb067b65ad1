#pragma once
// Text assets loaded by a relative path without extension, such as "CSVs/Variables", from the data folder.
// Each load tries the path with ".txt", ".csv", ".tsv" and ".json", then as written. Tests put texts in an
// in-memory table that is looked at first.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TextAsset.h"

namespace engine {

class Resources final {
public:
    Resources() = delete;

    // The asset, or none after one error line: a path that is empty, absolute or has a ".." part, or no
    // such file.
    [[nodiscard]] static std::optional<TextAsset> LoadText(std::string_view path);

    // The data folder: by default the nearest "data" folder at most four levels above the working directory
    // (the repository's data/ when run from the repository or a build folder in it); hosts may set another.
    // An empty path goes back to the default.
    static void SetDataRoot(std::filesystem::path root);
    [[nodiscard]] static std::filesystem::path DataRoot();
    // The nearest "data" folder at most four levels above start; start/"data" when there is none.
    [[nodiscard]] static std::filesystem::path FindDataRootFrom(const std::filesystem::path& start);

    // Where a program finds its content: the folder the environment variable ContentVariable names when it
    // is set, else the first content folder among: beside the program ("data" in the program's folder or in
    // one of the four folders above it, which covers the build tree) and the install prefix's
    // "share/thornvale-front/data". A folder counts as content only when it holds ContentMarker, and the
    // player's data folder never does. `looked` lists every folder looked at, in order.
    static constexpr std::string_view ContentVariable = "THORNVALE_CONTENT_DIR";
    static constexpr std::string_view ContentMarker = "Boot/Managers.json";
    struct ContentSearch {
        std::optional<std::filesystem::path> root;
        std::vector<std::filesystem::path> looked;
    };
    [[nodiscard]] static ContentSearch LocateContent(const std::filesystem::path& programFolder,
                                                     const std::optional<std::string>& overrideFolder,
                                                     const std::filesystem::path& playerDataFolder);
    // The folder of the running program (from /proc/self/exe), or nothing where it cannot be told.
    [[nodiscard]] static std::optional<std::filesystem::path> ProgramFolder();
    // LocateContent from ProgramFolder() and the environment variable.
    [[nodiscard]] static ContentSearch LocateProgramContent(const std::filesystem::path& playerDataFolder);
    // The one line for a search that found nothing: where it looked, and the variable that names a folder.
    [[nodiscard]] static std::string NotFoundMessage(const ContentSearch& search);
    // LocateProgramContent, then SetDataRoot to what it found. When nothing is found, NotFoundMessage as one
    // error line, and false.
    static bool UseProgramContent(const std::filesystem::path& playerDataFolder);

    // Texts served for a path before any file, for tests.
    static void Register(std::string path, std::string text);
    static void ClearOverrides();
};

}  // namespace engine
