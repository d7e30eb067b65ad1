#pragma once
// A small stand-in for the content loader: text resources by path from the game's data folder
// (THORNVALE_CONTENT_DIR when set, else the repository's data/). Only for the core's own tables until
// the engine's resource loading takes over.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core_detail {

[[nodiscard]] std::filesystem::path ContentRoot();

// The text of the resource at a relative path without extension ("CSVs/Variables" reads
// CSVs/Variables.csv, .txt or .tsv, or the file of that very name). Nothing, with an error line, for a
// missing resource or a path that is absolute or steps out with "..".
[[nodiscard]] std::optional<std::string> LoadTextResource(std::string_view resourcePath);

}  // namespace core_detail
