#include "engine/core/content/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> kExtensions = {".txt", ".csv", ".tsv", ".json"};

struct ResourcesState {
    std::filesystem::path root;  // empty: not chosen yet
    std::map<std::string, std::string, std::less<>> overrides;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

// Relative, and never climbing out of the data folder.
bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    if (std::filesystem::path(path).has_root_name()) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string NameOf(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::filesystem::path(file).stem().string();
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool IsFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

std::optional<TextAsset> Resources::LoadText(std::string_view path) {
    if (!IsSafeRelativePath(path)) {
        EngineLog::Error(fmt::format(
            "Resources: refused the path \"{}\": it must be relative to the data folder and must not contain \"..\"",
            path));
        return std::nullopt;
    }
    const ResourcesState& state = State();
    if (auto it = state.overrides.find(path); it != state.overrides.end()) return TextAsset{NameOf(path), it->second};

    const std::filesystem::path root = DataRoot();
    const std::string relative(path);
    for (std::string_view extension : kExtensions) {
        std::filesystem::path file = root / (relative + std::string(extension));
        if (!IsFile(file)) continue;
        std::optional<std::string> text = ReadFile(file);
        if (!text) {
            EngineLog::Error(fmt::format("Resources: could not read \"{}\"", file.string()));
            return std::nullopt;
        }
        return TextAsset{NameOf(path), std::move(*text)};
    }
    std::filesystem::path exact = root / relative;
    if (IsFile(exact)) {
        std::optional<std::string> text = ReadFile(exact);
        if (text) return TextAsset{NameOf(path), std::move(*text)};
        EngineLog::Error(fmt::format("Resources: could not read \"{}\"", exact.string()));
        return std::nullopt;
    }
    EngineLog::Error(fmt::format("Resources: no text asset \"{}\" in the data folder \"{}\"", path, root.string()));
    return std::nullopt;
}

void Resources::SetDataRoot(std::filesystem::path root) { State().root = std::move(root); }

std::filesystem::path Resources::DataRoot() {
    ResourcesState& state = State();
    if (state.root.empty()) {
        std::error_code error;
        std::filesystem::path start = std::filesystem::current_path(error);
        state.root = FindDataRootFrom(error ? std::filesystem::path(".") : start);
    }
    return state.root;
}

std::filesystem::path Resources::FindDataRootFrom(const std::filesystem::path& start) {
    // A few levels cover a build folder inside the repository without wandering off to an unrelated "data".
    constexpr int kMaxLevelsUp = 4;
    std::error_code error;
    std::filesystem::path folder = start;
    for (int level = 0; level <= kMaxLevelsUp; ++level) {
        std::filesystem::path candidate = folder / "data";
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        if (!folder.has_relative_path()) break;
        folder = folder.parent_path();
    }
    return start / "data";
}

namespace {

bool IsContentFolder(const std::filesystem::path& folder, const std::filesystem::path& playerDataFolder) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / Resources::ContentMarker, error)) return false;
    if (playerDataFolder.empty()) return true;
    // Never the player's data folder, whatever it holds.
    return !std::filesystem::equivalent(folder, playerDataFolder, error);
}

}  // namespace

Resources::ContentSearch Resources::LocateContent(const std::filesystem::path& programFolder,
                                                  const std::optional<std::string>& overrideFolder,
                                                  const std::filesystem::path& playerDataFolder) {
    ContentSearch search;
    const auto consider = [&](const std::filesystem::path& folder) {
        search.looked.push_back(folder);
        if (IsContentFolder(folder, playerDataFolder)) search.root = folder;
        return search.root.has_value();
    };
    if (overrideFolder && !overrideFolder->empty()) {
        // Asked for by name: that folder or none.
        consider(std::filesystem::path(*overrideFolder));
        return search;
    }
    if (programFolder.empty()) return search;
    constexpr int kMaxLevelsUp = 4;
    std::filesystem::path folder = programFolder.lexically_normal();
    for (int level = 0; level <= kMaxLevelsUp; ++level) {
        if (consider(folder / "data")) return search;
        if (!folder.has_relative_path()) break;
        folder = folder.parent_path();
    }
    consider((programFolder / ".." / "share" / "thornvale-front" / "data").lexically_normal());
    return search;
}

std::optional<std::filesystem::path> Resources::ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return std::nullopt;
    return program.parent_path();
}

Resources::ContentSearch Resources::LocateProgramContent(const std::filesystem::path& playerDataFolder) {
    const char* variable = std::getenv(std::string(ContentVariable).c_str());
    const std::optional<std::string> overrideFolder =
        variable != nullptr && variable[0] != '\0' ? std::optional<std::string>(variable) : std::nullopt;
    return LocateContent(ProgramFolder().value_or(std::filesystem::path()), overrideFolder, playerDataFolder);
}

std::string Resources::NotFoundMessage(const ContentSearch& search) {
    std::string looked;
    for (const std::filesystem::path& folder : search.looked) {
        looked += looked.empty() ? "" : ", ";
        looked += folder.string();
    }
    if (looked.empty()) looked = "nowhere (the program's own folder is unknown)";
    return fmt::format("No game content found (a folder holding {}): looked in {}; set {} to the content folder",
                       ContentMarker, looked, ContentVariable);
}

bool Resources::UseProgramContent(const std::filesystem::path& playerDataFolder) {
    const ContentSearch search = LocateProgramContent(playerDataFolder);
    if (search.root) {
        SetDataRoot(*search.root);
        return true;
    }
    EngineLog::Error(NotFoundMessage(search));
    return false;
}

void Resources::Register(std::string path, std::string text) { State().overrides[std::move(path)] = std::move(text); }

void Resources::ClearOverrides() { State().overrides.clear(); }

}  // namespace engine
