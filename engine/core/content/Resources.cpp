#include "engine/core/content/Resources.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
#ifdef _WIN32
    // Only Windows paths have a root name ("//host" and the like); elsewhere it is always empty.
    if (std::filesystem::path(path).has_root_name()) return false;
#endif
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// The file name without its extension, as std::filesystem::path::stem gives it: "." and ".." stay whole,
// and a name whose only dot leads it has no extension.
std::string NameOf(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (file == "." || file == "..") return std::string(file);
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

bool IsFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// What `root / relative` names, as a string: a separator is added after a root that does not end in one.
std::string Joined(const std::filesystem::path& root, std::string_view relative) {
    const std::string& base = root.native();
    std::string joined;
    joined.reserve(base.size() + 1 + relative.size() + 8);
    joined.append(base);
    if (!base.empty() && base.back() != '/') joined.push_back('/');
    joined.append(relative);
    return joined;
}

enum class Found { No, Read, Unreadable };

#if defined(__unix__) || defined(__APPLE__)

// Reads `file` when it is a regular file. The file is opened, asked about and read through its descriptor:
// a miss (no such file) is one call, and a file as long as it was when asked about is read in one. A name
// that will not open for another reason is settled as `is_regular_file` settles it.
Found ReadIfFile(const std::string& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Found::No;
        return IsFile(std::filesystem::path(file)) ? Found::Unreadable : Found::No;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Found::No;
    }
    const auto expected = static_cast<std::size_t>(status.st_size);
    std::string read(expected + 1, '\0');  // a byte more than expected: a file that grew is read on to its end
    std::size_t have = 0;
    bool failed = false;
    while (true) {
        if (have == read.size()) read.resize(read.size() * 2);
        const ssize_t got = ::read(fd, read.data() + have, read.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
        // Short of the room and exactly the size asked about: the end of the file.
        if (have == expected && have < read.size()) break;
    }
    ::close(fd);
    if (failed) return Found::Unreadable;
    read.resize(have);
    text = std::move(read);
    return Found::Read;
}

#else

// The whole of an open file, or none when reading fails.
std::optional<std::string> ReadOpenFile(std::FILE* in) {
    std::string text;
    std::array<char, 16384> buffer;
    while (true) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        text.append(buffer.data(), got);
        if (got < buffer.size()) break;
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return text;
}

// Reads `file` when it is a regular file. Opening it first settles the common miss (no such file) without
// building a path; anything else is settled as `is_regular_file` settles it.
Found ReadIfFile(const std::string& file, std::string& text) {
    errno = 0;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr && (errno == ENOENT || errno == ENOTDIR)) return Found::No;
    if (!IsFile(std::filesystem::path(file))) {
        if (in != nullptr) std::fclose(in);
        return Found::No;
    }
    if (in == nullptr) return Found::Unreadable;
    std::optional<std::string> read = ReadOpenFile(in);
    if (!read) return Found::Unreadable;
    text = std::move(*read);
    return Found::Read;
}

#endif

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

    if (State().root.empty()) (void)DataRoot();
    const std::filesystem::path& root = State().root;
    std::string file = Joined(root, path);
    const std::size_t stem = file.size();
    std::string text;
    for (std::string_view extension : kExtensions) {
        file.resize(stem);
        file.append(extension);
        const Found found = ReadIfFile(file, text);
        if (found == Found::No) continue;
        if (found == Found::Unreadable) {
            EngineLog::Error(fmt::format("Resources: could not read \"{}\"", file));
            return std::nullopt;
        }
        return TextAsset{NameOf(path), std::move(text)};
    }
    file.resize(stem);
    switch (ReadIfFile(file, text)) {
        case Found::Read: return TextAsset{NameOf(path), std::move(text)};
        case Found::Unreadable:
            EngineLog::Error(fmt::format("Resources: could not read \"{}\"", file));
            return std::nullopt;
        case Found::No: break;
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
