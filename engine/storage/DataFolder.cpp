#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "thornvale-front";

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

}  // namespace

std::filesystem::path PlayerDataFolder() {
    if (const char* dir = NonEmptyEnv("THORNVALE_DATA_DIR")) return std::filesystem::path(dir);
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / kFolderName;
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / kFolderName;
    }
    return std::filesystem::current_path() / kFolderName;
}

bool EnsureDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    // Make each missing level ourselves so that every new one is closed to others.
    std::filesystem::path built;
    for (const std::filesystem::path& part : folder) {
        built /= part;
        if (std::filesystem::is_directory(built, error)) continue;
        if (!std::filesystem::create_directory(built, error) && !std::filesystem::is_directory(built)) {
            EngineLog::Error(fmt::format("Could not create the data folder {}: {}", folder.string(), error.message()));
            return false;
        }
        std::filesystem::permissions(built, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     error);
    }
    return true;
}

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file) {
    const std::string stamp = SystemClock::Current().LocalNow().ToString("yyyyMMdd-HHmmss");
    const std::string base = file.string() + ".unreadable-" + stamp;
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path target(n == 1 ? base : fmt::format("{}-{}", base, n));
        if (std::filesystem::exists(target, error)) continue;
        std::filesystem::rename(file, target, error);
        if (!error) return target;
        EngineLog::Error(fmt::format("Could not move {} aside: {}", file.string(), error.message()));
        return std::nullopt;
    }
    EngineLog::Error(fmt::format("Could not move {} aside: no free name", file.string()));
    return std::nullopt;
}

}  // namespace engine
