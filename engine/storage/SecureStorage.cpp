/*
 * Keeps a map of secrets in memory as a mirror of one JSON file. The constructor fills it through
 * Load, and Get answers from memory alone. Set and Delete build a changed copy, pass it to Write,
 * and adopt it only once the file holds it, so a failed write leaves memory as it was.
 */
#include "engine/storage/SecureStorage.h"

#include <fstream>
#include <utility>

#include <sys/stat.h>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

}  // namespace

FileSecureStorage::FileSecureStorage() : FileSecureStorage(PlayerDataFolder() / FileName) {}

FileSecureStorage::FileSecureStorage(std::filesystem::path file) : _file(std::move(file)) { Load(); }

std::optional<std::string> FileSecureStorage::Get(std::string_view key) const {
    auto it = _secrets.find(key);
    if (it == _secrets.end()) return std::nullopt;
    return it->second;
}

bool FileSecureStorage::Set(std::string_view key, std::string_view secret) {
    SecretMap next = _secrets;
    next.insert_or_assign(std::string(key), std::string(secret));
    if (!Write(next)) return false;
    _secrets = std::move(next);
    return true;
}

bool FileSecureStorage::Delete(std::string_view key) {
    auto it = _secrets.find(key);
    // Deleting an absent key counts as success and leaves the file untouched.
    if (it == _secrets.end()) return true;
    SecretMap next = _secrets;
    next.erase(std::string(key));
    if (!Write(next)) return false;
    _secrets = std::move(next);
    return true;
}

void FileSecureStorage::Load() {
    struct stat info {};
    if (::stat(_file.c_str(), &info) != 0) return;  // nothing stored yet
    // The mask is 0077: mode 0644 leaves 0044 and enters this branch, while 0600 leaves 0.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::chmod(_file.c_str(), kOwnerOnly);
        EngineLog::Warning(fmt::format("The secrets file {} could be read by others; it is now the owner's alone",
                                       _file.string()));
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::ifstream in(_file, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Parse here rather than through the logging helpers: their error text could quote the secrets.
    bool readable = in.good() && in.gcount() == static_cast<std::streamsize>(text.size());
    Json json;
    if (readable) {
        // With exceptions off, malformed text gives a discarded value, which is no object. An
        // empty file therefore also ends up being moved aside.
        json = Json::parse(text, nullptr, false);
        readable = json.is_object();
    }
    if (readable) {
        for (const auto& [key, value] : json.items()) {
            // Entries that are not strings are skipped, and the next Write drops them from the
            // file.
            if (value.is_string()) _secrets.insert_or_assign(key, value.get<std::string>());
        }
        return;
    }
    std::optional<std::filesystem::path> moved = MoveFileAside(_file);
    EngineLog::Error(fmt::format("The secrets file {} could not be read; it was {} and sign-in starts afresh",
                                 _file.string(), moved ? "moved to " + moved->string() : std::string("left in place")));
}

// Writes the whole map each time, not just the changed key.
bool FileSecureStorage::Write(const SecretMap& secrets) const {
    Json json = Json::object();
    for (const auto& [key, value] : secrets) json[key] = value;
    if (std::optional<std::string> error = WriteOwnerOnlyFile(_file, json.dump())) {
        EngineLog::Error(fmt::format("Could not store a secret in {}: {}", _file.string(), *error));
        return false;
    }
    return true;
}

}  // namespace engine
