#include "engine/storage/SqlitePreferences.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A failed step of opening or writing, with SQLite's own words and its primary result code.
struct SqlError {
    std::string message;
    int code = SQLITE_ERROR;
};

void Check(sqlite3* db, int result, std::string_view what) {
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW) return;
    throw SqlError{fmt::format("{} failed: {}", what, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result)),
                   result & 0xff};
}

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Makes a missing store file empty and owner-only before SQLite opens it (SQLite would make it readable by
// everyone), and closes an existing one to others. Nothing, or the reason the file cannot be made.
std::optional<std::string> PrepareOwnerOnlyFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno != EEXIST) return std::string(std::strerror(errno));
    fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;  // a link or a file we may not read: SQLite says what is wrong with it
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::fchmod(fd, info.st_mode & S_IRWXU);
    }
    ::close(fd);
    return std::nullopt;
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

// Only a file that is not a database, or one that fails its check, is moved aside; a locked, full or
// read-only one is the player's save and stays exactly as it is.
bool IsCorrupt(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
bool IsLocked(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

std::filesystem::path Beside(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path path = file;
    path += std::string(suffix);
    return path;
}

// An empty file with neither a rollback journal nor a write-ahead log beside it: a store made a moment ago
// (or one whose making was cut short before anything reached it), which holds nothing a crash could cost.
bool IsBrandNewFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size != 0) return false;
    return !std::filesystem::exists(Beside(file, "-journal"), error) &&
           !std::filesystem::exists(Beside(file, "-wal"), error);
}

// The first column of the single row a pragma gives.
std::string PragmaText(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    const int step = sqlite3_step(statement.get());
    if (step != SQLITE_ROW) Check(db, step, sql);
    return ColumnText(statement.get(), 0);
}

// A write-ahead log with synchronous FULL: a save is one sync of the log (a rollback journal costs four: the
// journal twice, the folder and the file), and a save that has returned survives a crash or a power cut,
// as before. A brand-new file is switched without a journal, since it holds nothing yet. Where the log
// cannot be had (another program reads the file at this moment, a full disk, a file system without shared
// memory), this run keeps the rollback journal and the switch is tried again at the next start.
void UseWriteAheadLog(sqlite3* db, bool brandNew) {
    Execute(db, "PRAGMA synchronous=FULL");
    try {
        if (brandNew) Execute(db, "PRAGMA journal_mode=OFF");
        if (PragmaText(db, "PRAGMA journal_mode=WAL") == "wal") return;
    } catch (const SqlError& error) {
        if (IsCorrupt(error.code)) throw;
    }
    Execute(db, "PRAGMA journal_mode=DELETE");
}

void QuickCheck(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA quick_check");
    const int checked = sqlite3_step(check.get());
    if (checked != SQLITE_ROW) Check(db, checked, "the integrity check");
    if (ColumnText(check.get(), 0) != "ok") throw SqlError{"integrity check failed", SQLITE_CORRUPT};
}

// The file as a URI that opens it as unchanging: read without locks, a journal or the log's index.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool HasPreferencesTable(sqlite3* db) {
    Statement table = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'preferences'");
    return sqlite3_step(table.get()) == SQLITE_ROW;
}

void ReadValues(sqlite3* db, CachedPreferences::ValueMap& values) {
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
}

// The layout of the file, kept in its user_version: 0 for a new file and for one an older build made (which
// has the table but no level).
constexpr int StoreLevel = 1;
// The step that brings a file from level i to level i + 1.
constexpr std::array<const char*, StoreLevel> LevelSteps = {
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
};

// Brings the file up to StoreLevel and reads every value in one transaction, which also waits for (or gives up
// on) another program's write lock: a new file gets its table and its level in a single commit, and steps cut
// short by a crash or a failed write leave the file as it was. When only the steps fail (a full disk) and the
// table is there, its values are still read; the steps are tried again at the next start.
void BringUpToLevelAndRead(sqlite3* db, const std::filesystem::path& file, CachedPreferences::ValueMap& values) {
    Execute(db, "BEGIN IMMEDIATE");
    bool read = false;
    try {
        Statement version = Prepare(db, "PRAGMA user_version");
        const int stepped = sqlite3_step(version.get());
        if (stepped != SQLITE_ROW) Check(db, stepped, "reading the store's level");
        const int level = sqlite3_column_int(version.get(), 0);
        version.reset();
        for (int step = std::max(level, 0); step < StoreLevel; ++step) Execute(db, LevelSteps[step]);
        if (level < StoreLevel) Execute(db, fmt::format("PRAGMA user_version = {}", StoreLevel).c_str());
        ReadValues(db, values);
        read = true;
        Execute(db, "COMMIT");
    } catch (const SqlError& error) {
        // SQLite may have rolled back by itself already; a second rollback is then refused, harmlessly.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (IsLocked(error.code) || IsCorrupt(error.code) || !HasPreferencesTable(db)) throw;
        EngineLog::Warning(fmt::format("The preferences file {} could not be brought up to date ({}); its values are "
                                       "read as they are, and it is tried again at the next start",
                                       file.string(), error.message));
        if (!read) ReadValues(db, values);
    }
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

    bool readOnly = false;

    // Opens the file and reads every value; throws SqlError when the file is not a readable store.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, int busyTimeoutMs, ValueMap& values);

    void Write(const PendingChanges& changes);
};

std::unique_ptr<SqlitePreferences::Database> SqlitePreferences::Database::Open(const std::filesystem::path& file,
                                                                               int busyTimeoutMs, ValueMap& values) {
    // Looked at before SQLite opens the file: an empty file with no journal beside it holds nothing to lose.
    const bool brandNew = IsBrandNewFile(file);
    auto database = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->connection.reset(raw);
    Check(raw, opened, "open");
    sqlite3* db = raw;
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // A file SQLite could open only for reading (SQLite falls back to that by itself) is read, never written.
    database->readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!database->readOnly) UseWriteAheadLog(db, brandNew);

    try {
        QuickCheck(db);
    } catch (const SqlError& error) {
        // A file in the log's form that we may only read, in a folder we may not write either: the log's index
        // cannot be made beside it, so the file is read as it stands (nothing is written to it anyway).
        if (!database->readOnly || (error.code != SQLITE_READONLY && error.code != SQLITE_CANTOPEN)) throw;
        database->connection.reset();
        raw = nullptr;
        const int reopened = sqlite3_open_v2(ImmutableUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                             nullptr);
        database->connection.reset(raw);
        Check(raw, reopened, "open");
        db = raw;
        QuickCheck(db);
    }

    if (database->readOnly) {
        if (!HasPreferencesTable(db)) throw SqlError{"the file is read-only", SQLITE_READONLY};
        ReadValues(db, values);
    } else {
        BringUpToLevelAndRead(db, file, values);
    }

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

SqlitePreferences::SqlitePreferences(std::filesystem::path databaseFile, OpenOptions options)
    : _file(std::move(databaseFile)), _options(options) {
    Open();
}

SqlitePreferences::~SqlitePreferences() = default;

bool SqlitePreferences::IsPersistent() const { return _database != nullptr && !_database->readOnly; }

void SqlitePreferences::Open() {
    ResetCache({});
    if (_file.has_parent_path() && !EnsureDataFolder(_file.parent_path())) {
        EngineLog::Error(fmt::format("Preferences are kept in memory only: no folder for {}", _file.string()));
        return;
    }
    if (std::optional<std::string> reason = PrepareOwnerOnlyFile(_file)) {
        EngineLog::Error(fmt::format(
            "Preferences are kept in memory only and will not be saved: the file {} cannot be created in its folder "
            "({})",
            _file.string(), *reason));
        return;
    }
    const int attempts = std::max(1, _options.attempts);
    for (int attempt = 1;; ++attempt) {
        ValueMap values;
        try {
            _database = Database::Open(_file, _options.busyTimeoutMs, values);
            ResetCache(std::move(values));
            if (_database->readOnly) {
                EngineLog::Error(fmt::format(
                    "The preferences file {} is read-only: its values are read, but nothing this run changes is saved",
                    _file.string()));
            }
            return;
        } catch (const SqlError& error) {
            _database.reset();
            if (IsLocked(error.code) && attempt < attempts) {
                EngineLog::Warning(fmt::format("The preferences file {} is locked by another program; trying again",
                                               _file.string()));
                std::this_thread::sleep_for(std::chrono::milliseconds(_options.retryPauseMs));
                continue;
            }
            if (IsLocked(error.code)) {
                EngineLog::Error(fmt::format(
                    "The preferences file {} stays locked by another program ({}); it is left as it is, and this run "
                    "keeps its values in memory only and saves nothing",
                    _file.string(), error.message));
                return;
            }
            if (!IsCorrupt(error.code)) {
                EngineLog::Error(fmt::format(
                    "The preferences file {} cannot be used ({}); it is left as it is, and this run keeps its values "
                    "in memory only and saves nothing",
                    _file.string(), error.message));
                return;
            }
            MoveAsideAndStartEmpty(error.message);
            return;
        }
    }
}

void SqlitePreferences::MoveAsideAndStartEmpty(const std::string& reason) {
    std::error_code ignored;
    std::string movedTo = "nowhere (it stays where it is)";
    std::optional<std::filesystem::path> moved;
    if (std::filesystem::exists(_file, ignored)) {
        moved = MoveFileAside(_file);
        if (moved) movedTo = moved->string();
        // A journal or log left by an interrupted write belongs to the bad file and goes with it; the log's
        // index is only a cache of the log and is dropped.
        for (std::string_view suffix : {"-journal", "-wal"}) {
            const std::filesystem::path journal = Beside(_file, suffix);
            if (moved && std::filesystem::exists(journal, ignored)) MoveFileAside(journal);
        }
        if (moved) std::filesystem::remove(Beside(_file, "-shm"), ignored);
    }
    EngineLog::Error(fmt::format(
        "The preferences file {} could not be read ({}); it was moved to {} and the game starts with empty "
        "preferences.",
        _file.string(), reason, movedTo));
    // The bad file still in place must not be written over.
    if (!moved) return;
    ValueMap values;
    try {
        if (PrepareOwnerOnlyFile(_file)) throw SqlError{"the file cannot be created", SQLITE_CANTOPEN};
        _database = Database::Open(_file, _options.busyTimeoutMs, values);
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
    if (_database->readOnly) {
        EngineLog::Error(fmt::format("Preferences not saved: {} is read-only", _file.string()));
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
