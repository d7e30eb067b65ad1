#include "engine/storage/SqlitePreferences.h"

#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {

// The kinds as stored in the kind column.
enum class StoredKind : int { Int = 0, Float = 1, String = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// A failed step of opening or writing, with SQLite's own words.
struct SqlError {
    std::string message;
};

void Check(sqlite3* db, int result, std::string_view what) {
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW) return;
    throw SqlError{fmt::format("{} failed: {}", what, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result))};
}

void Execute(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql, -1, &raw, nullptr), sql);
    return Statement(raw);
}

void BindText(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text) {
    Check(db, sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "bind");
}

// The text of column i, which may hold zero bytes.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::optional<PreferenceValue> ReadRow(sqlite3_stmt* statement) {
    const int kind = sqlite3_column_int(statement, 1);
    const int type = sqlite3_column_type(statement, 2);
    switch (static_cast<StoredKind>(kind)) {
        case StoredKind::Int: {
            if (type != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
            return PreferenceValue(static_cast<int>(value));
        }
        case StoredKind::Float:
            // SQLite keeps a not-a-number as NULL.
            if (type == SQLITE_NULL) return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
            return PreferenceValue(static_cast<float>(sqlite3_column_double(statement, 2)));
        case StoredKind::String:
            if (type != SQLITE_TEXT) return std::nullopt;
            return PreferenceValue(ColumnText(statement, 2));
    }
    return std::nullopt;
}

}  // namespace

struct SqlitePreferences::Database {
    Connection connection;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement clear;
    Statement upsert;
    Statement remove;

    // Opens the file and reads every value; throws SqlError when the file is not a readable store.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, ValueMap& values);

    void Write(const PendingChanges& changes);
};

std::unique_ptr<SqlitePreferences::Database> SqlitePreferences::Database::Open(const std::filesystem::path& file,
                                                                               ValueMap& values) {
    auto database = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->connection.reset(raw);
    Check(raw, opened, "open");
    sqlite3* db = raw;
    sqlite3_busy_timeout(db, 2000);
    Execute(db, "PRAGMA journal_mode=DELETE");
    Execute(db, "PRAGMA synchronous=FULL");

    Statement check = Prepare(db, "PRAGMA quick_check");
    if (sqlite3_step(check.get()) != SQLITE_ROW || ColumnText(check.get(), 0) != "ok") {
        throw SqlError{"integrity check failed"};
    }
    check.reset();

    Execute(db,
            "CREATE TABLE IF NOT EXISTS preferences ("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");

    Statement select = Prepare(db, "SELECT key, kind, value FROM preferences");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        std::optional<PreferenceValue> value = ReadRow(select.get());
        if (!value) {
            EngineLog::Warning(fmt::format("Skipped the stored preference '{}': its value is not of its kind", key));
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(*value));
    }
    Check(db, step, "reading the preferences");

    database->begin = Prepare(db, "BEGIN IMMEDIATE");
    database->commit = Prepare(db, "COMMIT");
    database->rollback = Prepare(db, "ROLLBACK");
    database->clear = Prepare(db, "DELETE FROM preferences");
    database->upsert = Prepare(db,
                               "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    database->remove = Prepare(db, "DELETE FROM preferences WHERE key = ?1");
    return database;
}

void SqlitePreferences::Database::Write(const PendingChanges& changes) {
    sqlite3* db = connection.get();
    const auto run = [db](sqlite3_stmt* statement, std::string_view what) {
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        Check(db, result, what);
    };
    run(begin.get(), "BEGIN");
    try {
        if (changes.clearAll) run(clear.get(), "deleting every preference");
        for (const auto& [key, value] : changes.changes) {
            if (!value) {
                BindText(db, remove.get(), 1, key);
                run(remove.get(), "deleting a preference");
                continue;
            }
            sqlite3_stmt* statement = upsert.get();
            BindText(db, statement, 1, key);
            if (const int* i = std::get_if<int>(&*value)) {
                Check(db, sqlite3_bind_int(statement, 2, static_cast<int>(StoredKind::Int)), "bind");
                Check(db, sqlite3_bind_int64(statement, 3, *i), "bind");
            } else if (const float* f = std::get_if<float>(&*value)) {
                Check(db, sqlite3_bind_int(statement, 2, static_cast<int>(StoredKind::Float)), "bind");
                Check(db, sqlite3_bind_double(statement, 3, static_cast<double>(*f)), "bind");
            } else {
                Check(db, sqlite3_bind_int(statement, 2, static_cast<int>(StoredKind::String)), "bind");
                BindText(db, statement, 3, std::get<std::string>(*value));
            }
            run(statement, "writing a preference");
        }
        run(commit.get(), "COMMIT");
    } catch (const SqlError&) {
        sqlite3_step(rollback.get());
        sqlite3_reset(rollback.get());
        throw;
    }
}

SqlitePreferences::SqlitePreferences() : SqlitePreferences(PlayerDataFolder() / FileName) {}

SqlitePreferences::SqlitePreferences(std::filesystem::path databaseFile) : _file(std::move(databaseFile)) { Open(); }

SqlitePreferences::~SqlitePreferences() = default;

void SqlitePreferences::Open() {
    if (_file.has_parent_path() && !EnsureDataFolder(_file.parent_path())) {
        EngineLog::Error(fmt::format("Preferences are kept in memory only: no folder for {}", _file.string()));
        return;
    }
    ValueMap values;
    try {
        _database = Database::Open(_file, values);
        ResetCache(std::move(values));
        return;
    } catch (const SqlError& error) {
        _database.reset();
        std::error_code ignored;
        std::string movedTo = "nowhere (it stays where it is)";
        if (std::filesystem::exists(_file, ignored)) {
            if (std::optional<std::filesystem::path> moved = MoveFileAside(_file)) movedTo = moved->string();
            // A journal left by an interrupted write belongs to the bad file and goes with it.
            std::filesystem::path journal = _file;
            journal += "-journal";
            if (std::filesystem::exists(journal, ignored)) MoveFileAside(journal);
        }
        EngineLog::Error(fmt::format(
            "The preferences file {} could not be read ({}); it was moved to {} and the game starts with empty "
            "preferences.",
            _file.string(), error.message, movedTo));
    }
    values.clear();
    try {
        _database = Database::Open(_file, values);
        ResetCache(std::move(values));
    } catch (const SqlError& error) {
        _database.reset();
        ResetCache({});
        EngineLog::Error(fmt::format("Preferences are kept in memory only: {} cannot be opened ({})", _file.string(),
                                     error.message));
    }
}

bool SqlitePreferences::WriteChanges(const PendingChanges& changes) {
    if (!_database) {
        EngineLog::Error(fmt::format("Preferences not saved: {} is not open", _file.string()));
        return false;
    }
    try {
        _database->Write(changes);
        return true;
    } catch (const SqlError& error) {
        EngineLog::Error(fmt::format("Preferences not saved to {}: {}", _file.string(), error.message));
        return false;
    }
}

}  // namespace engine
