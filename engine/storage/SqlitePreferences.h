#pragma once
// Stored preferences in one SQLite database file in the player's data folder. Every value is cached in
// memory when the store opens; each Save writes the changed keys in one transaction (rollback journal,
// synchronous FULL), so a process killed at any moment leaves the old state or the new one, never a mix.
// A file that cannot be read is moved aside, kept, and the store starts empty.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Preferences.h"

namespace engine {

class SqlitePreferences final : public CachedPreferences {
public:
    static constexpr std::string_view FileName = "preferences.sqlite3";

    // The file FileName in PlayerDataFolder().
    SqlitePreferences();
    explicit SqlitePreferences(std::filesystem::path databaseFile);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    // False when no database could be opened at all: values then live in memory only and Save fails.
    [[nodiscard]] bool IsPersistent() const { return _database != nullptr; }

protected:
    bool WriteChanges(const PendingChanges& changes) override;

private:
    struct Database;

    void Open();

    std::filesystem::path _file;
    std::unique_ptr<Database> _database;
};

}  // namespace engine
