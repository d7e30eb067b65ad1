#pragma once
// Text assets loaded by a relative path without extension, such as "CSVs/Variables", from the data folder.
// Each load tries the path with ".txt", ".csv", ".tsv" and ".json", then as written. Tests put texts in an
// in-memory table that is looked at first.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

    // Texts served for a path before any file, for tests.
    static void Register(std::string path, std::string text);
    static void ClearOverrides();
};

}  // namespace engine
