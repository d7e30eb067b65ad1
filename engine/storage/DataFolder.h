#pragma once
// Where the player's data lives on this machine, and the care its files need: folders only the owner
// can enter, and unreadable files moved aside (never deleted).

#include <filesystem>
#include <optional>

namespace engine {

// THORNVALE_DATA_DIR when set; else $XDG_DATA_HOME/thornvale-front (when absolute); else
// ~/.local/share/thornvale-front.
[[nodiscard]] std::filesystem::path PlayerDataFolder();

// Creates the folder and its parents when missing, the new ones readable by the owner only. False, with
// an error line, when it cannot be made.
bool EnsureDataFolder(const std::filesystem::path& folder);

// Renames a file to "<name>.unreadable-<yyyyMMdd-HHmmss>" beside it (with "-2", "-3"... when taken).
// The new path, or nothing (with an error line) when it could not be moved.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file);

}  // namespace engine
