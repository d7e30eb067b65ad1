#pragma once
// Stored preferences in one SQLite database file in the player's data folder. Every value is cached in
// memory when the store opens; each Save writes the changed keys in one transaction (write-ahead log,
// synchronous FULL: one sync per save), so a process killed at any moment leaves the old state or the new one,
// never a mix, and a save that has returned survives a power cut. Opening brings the file's layout up to date
// (its level is the file's user_version; a new file gets its table) in the same transaction that reads it.
// A file that is not a database, or fails its integrity check, is moved aside, kept, and the store starts
// empty. A file another program holds locked is tried again and then left alone, as is one on a full disk
// or one that is read-only: the run keeps its values in memory (a read-only file is still read) and saves
// nothing. A new file is made readable by its owner only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Preferences.h"

namespace engine {

struct SqliteOpenOptions {
    int busyTimeoutMs = 2000;  // how long one attempt waits for another program's lock
    int attempts = 3;          // attempts before a locked file is given up for this run
    int retryPauseMs = 500;    // pause between attempts
};

class SqlitePreferences final : public CachedPreferences {
public:
    static constexpr std::string_view FileName = "preferences.sqlite3";

    using OpenOptions = SqliteOpenOptions;

    // The file FileName in PlayerDataFolder().
    SqlitePreferences();
    explicit SqlitePreferences(std::filesystem::path databaseFile, OpenOptions options = {});
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    // False when no database could be opened for writing: values then live in memory only and Save fails.
    [[nodiscard]] bool IsPersistent() const;

protected:
    bool WriteChanges(const PendingChanges& changes) override;

private:
    struct Database;

    void Open();
    void MoveAsideAndStartEmpty(const std::string& reason);

    std::filesystem::path _file;
    OpenOptions _options;
    std::unique_ptr<Database> _database;
};

}  // namespace engine
