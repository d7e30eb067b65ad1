#pragma once
// Where the player's data lives on this machine, and the care its files need: folders only the owner
// can enter, and unreadable files moved aside (never deleted).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// THORNVALE_DATA_DIR when set; else $XDG_DATA_HOME/thornvale-front (when absolute); else
// ~/.local/share/thornvale-front.
[[nodiscard]] std::filesystem::path PlayerDataFolder();

// Creates the folder and its parents when missing, the new ones readable by the owner only. False, with
// an error line, when it cannot be made.
bool EnsureDataFolder(const std::filesystem::path& folder);

// Writes the whole text at once: into a new temporary file of a unique name beside the file, created by this
// call so that no planted file or link can stand in for it (mode 0600 from the start), synced,
// then renamed over it, so a reader finds the old text or the new one and never a part. Missing folders are
// made as by EnsureDataFolder. Nothing on success, else what went wrong (the text itself is never quoted).
[[nodiscard]] std::optional<std::string> WriteOwnerOnlyFile(const std::filesystem::path& file, std::string_view text);

// Renames a file to "<name>.unreadable-<yyyyMMdd-HHmmss>" beside it (with "-2", "-3"... when taken).
// The new path, or nothing (with an error line) when it could not be moved.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file);

}  // namespace engine
