/*
 * Chooses the player's data folder, creates it, replaces files in it atomically and moves files
 * aside. PlayerDataFolder only computes a path; the folder is made by EnsureDataFolder, which
 * WriteOwnerOnlyFile calls for itself. Failures are reported through return values, with a log
 * line from EnsureDataFolder and MoveFileAside, while WriteOwnerOnlyFile leaves the reporting to
 * its caller.
 */
#include "engine/storage/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "thornvale-front";

// Treats a variable set to nothing as unset, so the next choice of folder gets its turn. The
// pointer belongs to the environment and is not to be freed.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// A single write may take only part of the data, so the loop goes on from where it stopped: if
// 4096 of 10000 bytes were taken, the next call offers the other 5904. On false, errno still holds
// the reason.
bool WriteWhole(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is sure to survive a power loss only once the folder itself is synced. Errors are
// ignored because the new file is already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path PlayerDataFolder() {
    // Used exactly as given, with no folder name added, unlike the other choices.
    if (const char* dir = NonEmptyEnv("THORNVALE_DATA_DIR")) return std::filesystem::path(dir);
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        // A relative path would depend on the working directory, so it is passed over and HOME is
        // tried.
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
    // Make each missing level ourselves, owner-only from its first moment (the mode is given to mkdir, not
    // set afterwards); a level that exists already is left as it is.
    std::filesystem::path built;
    for (const std::filesystem::path& part : folder) {
        built /= part;
        if (std::filesystem::is_directory(built, error)) continue;
        // Another process may create the level between the check and mkdir; EEXIST on a directory
        // therefore counts as success, while EEXIST on anything else is an error.
        if (::mkdir(built.c_str(), S_IRWXU) != 0 && !(errno == EEXIST && std::filesystem::is_directory(built, error))) {
            EngineLog::Error(fmt::format("Could not create the data folder {}: {}", folder.string(),
                                         errno == EEXIST ? "a file is in the way" : std::strerror(errno)));
            return false;
        }
    }
    return true;
}

std::optional<std::string> WriteOwnerOnlyFile(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (file.has_parent_path() && !EnsureDataFolder(folder)) return "its folder could not be made";

    // A new file of a name no one could guess, made by this call (O_EXCL: a file or link planted under the
    // name makes the call fail instead of being followed), mode 0600 from the start.
    std::string pattern = file.string() + ".tmp-XXXXXX";
    // mkostemp writes the chosen name over the X's in place, so pattern must be writable and
    // afterwards holds the real path.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    const std::filesystem::path temporary(pattern);
    // Each step runs only if the one before succeeded. The sync has to come before the rename, or
    // a crash could leave the final name on a file whose data never reached the disk.
    const bool ok = ::fchmod(fd, kOwnerOnly) == 0 && WriteWhole(fd, text) && ::fsync(fd) == 0;
    // Saved at once, since close and remove may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    std::error_code error;
    if (!ok) {
        std::filesystem::remove(temporary, error);
        return std::string(std::strerror(savedErrno));
    }
    // Both names are in the same folder, hence on one file system, which rename needs to swap the
    // file in one step.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // A second error object keeps the cleanup from overwriting the rename error returned
        // below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return error.message();
    }
    SyncFolder(folder);
    return std::nullopt;
}

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file) {
    const std::string stamp = SystemClock::Current().LocalNow().ToString("yyyyMMdd-HHmmss");
    const std::string base = file.string() + ".unreadable-" + stamp;
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path target(n == 1 ? base : fmt::format("{}-{}", base, n));
        // rename would silently replace an existing target, so taken names are skipped. The first
        // try has no number, the second ends in "-2" and the last in "-999".
        if (std::filesystem::exists(target, error)) continue;
        std::filesystem::rename(file, target, error);
        if (!error) return target;
        EngineLog::Error(fmt::format("Could not move {} aside: {}", file.string(), error.message()));
        // A failed rename ends the search, as another name would not cure the cause.
        return std::nullopt;
    }
    EngineLog::Error(fmt::format("Could not move {} aside: no free name", file.string()));
    return std::nullopt;
}

}  // namespace engine
