/*
 * Keeps the backend's data in SQLite through one shared connection. Each public operation takes
 * the mutex, prepares a Statement, binds its values and steps through it; operations that write
 * several rows as a unit also open a Transaction, which undoes them unless Commit is reached.
 * SQLite failures surface as BackendStoreError, and unwinding then finalizes the statement, rolls
 * back and releases the mutex, in that order. Session and nonce inserts first clear out expired
 * rows, so those tables need no separate cleanup.
 */
#include "services/backend/SqliteBackendStore.h"

#include <chrono>
#include <string_view>
#include <variant>

#include <sqlite3.h>

#include "services/backend/Secrets.h"

namespace services::backend {

// One prepared statement; values are only ever bound, never spliced into the SQL text.
class SqliteBackendStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // When preparing fails the destructor does not run, but SQLite has left the handle null,
        // so nothing leaks.
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not outlive
        // this call. The explicit length keeps embedded NUL characters.
        if (sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK) {
            Fail("bind");
        }
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) Fail("bind");
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        const int rc = sqlite3_step(_statement);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail("step");
        return false;
    }
    // Executes to completion and discards any rows; a write takes effect only once the statement
    // is stepped.
    void Run() {
        while (Step()) {
        }
    }
    // Needed before binding again: SQLite refuses new values on a statement that is still on a
    // row. Copy column values out before calling this.
    void Reset() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    std::string Text(int column) {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. SQL NULL reads as an empty string.
        const auto* text = sqlite3_column_text(_statement, column);
        return text == nullptr ? std::string()
                               : std::string(reinterpret_cast<const char*>(text),
                                             static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(_statement, column); }

private:
    [[noreturn]] void Fail(const char* what) {
        throw BackendStoreError(std::string("SQLite ") + what + ": " + sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// Commits at Commit; rolls back when left without it.
class SqliteBackendStore::Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so a transaction that reads first, as
    // CreatePlayer does, cannot fail later when upgrading to a write. Declare it after the
    // lock_guard, so that a rollback finishes before another thread can use the connection.
    explicit Transaction(SqliteBackendStore& store) : _store(store) { _store.Execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Goes straight to sqlite3_exec and ignores its result, since Execute could throw out of a
        // destructor during unwinding.
        if (!_done) sqlite3_exec(_store._db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        _store.Execute("COMMIT");
        // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
        _done = true;
    }

private:
    SqliteBackendStore& _store;
    bool _done = false;
};

namespace {

// Run at every open, hence IF NOT EXISTS throughout. The primary keys carry rules the methods rely
// on: an identity belongs to one player at a time, a player has one score per board and one value
// per key, and a nonce is stored once. The conflict clauses below name these keys, so change them
// together.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    created_at INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS identities (
    kind TEXT NOT NULL,
    external_id TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players(id),
    secret_hash TEXT NOT NULL DEFAULT '',
    linked_at INTEGER NOT NULL,
    PRIMARY KEY (kind, external_id)
);
CREATE INDEX IF NOT EXISTS identities_by_player ON identities(player_id);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id);
CREATE TABLE IF NOT EXISTS player_data (
    player_id TEXT NOT NULL REFERENCES players(id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS scores (
    board TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players(id),
    score INTEGER NOT NULL,
    PRIMARY KEY (board, player_id)
);
CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, score DESC);
CREATE TABLE IF NOT EXISTS used_nonces (
    nonce TEXT PRIMARY KEY,
    expires_at INTEGER NOT NULL
);
)sql";

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SqliteBackendStore::SqliteBackendStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message, which
        // must be copied before the close.
        std::string message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw BackendStoreError("Cannot open the backend database: " + message);
    }
    // Waits up to five seconds for a lock held by another connection before failing as busy. Set
    // first, so the statements below benefit as well.
    sqlite3_busy_timeout(_db, 5000);
    try {
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        // SQLite does not store this setting in the file, so each connection must ask for it. With
        // it, a row naming an unknown player is rejected.
        Execute("PRAGMA foreign_keys=ON");
        Execute(kSchema);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is closed here.
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

SqliteBackendStore::~SqliteBackendStore() { sqlite3_close(_db); }

// Runs SQL that takes no values. Unlike Statement, it accepts several statements in one text, as
// kSchema needs. It takes no lock: after construction, the caller must hold the mutex.
void SqliteBackendStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and freed before the throw.
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw BackendStoreError("SQLite: " + message);
    }
}

// Asks the database which mode is really in force, since SQLite can decline WAL without reporting
// an error, for example for an in-memory database.
std::string SqliteBackendStore::JournalMode() {
    std::lock_guard lock(_mutex);
    Statement s(_db, "PRAGMA journal_mode");
    return s.Step() ? s.Text(0) : std::string();
}

// Does not look at the deleted flag, so a deleted player's identity is still found and the caller
// can tell that case apart with IsDeleted.
std::optional<IdentityRecord> SqliteBackendStore::FindIdentity(const std::string& kind,
                                                               const std::string& externalId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT player_id, secret_hash FROM identities WHERE kind = ?1 AND external_id = ?2");
    s.Bind(1, kind).Bind(2, externalId);
    if (!s.Step()) return std::nullopt;
    return IdentityRecord{s.Text(0), kind, externalId, s.Text(1)};
}

// Ignores the playerId in the argument and draws a new one. If the identity is already held, its
// insert breaks the primary key and throws, and the rollback removes the new player row too.
std::string SqliteBackendStore::CreatePlayer(const IdentityRecord& identity) {
    std::lock_guard lock(_mutex);
    Transaction transaction(*this);
    std::string playerId;
    for (int attempt = 0; attempt < 8 && playerId.empty(); ++attempt) {
        // Eight random bytes give a 16-digit id. A taken id is drawn again, at most eight times in
        // all; deleted players keep their rows, so their ids are not reused.
        std::string candidate = RandomHex(8);
        Statement exists(_db, "SELECT 1 FROM players WHERE id = ?1");
        exists.Bind(1, candidate);
        if (!exists.Step()) playerId = candidate;
    }
    if (playerId.empty()) throw BackendStoreError("No free player id");
    Statement(_db, "INSERT INTO players (id, created_at) VALUES (?1, ?2)").Bind(1, playerId).Bind(2, NowSeconds()).Run();
    Statement(_db,
              "INSERT INTO identities (kind, external_id, player_id, secret_hash, linked_at) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, identity.kind)
        .Bind(2, identity.externalId)
        .Bind(3, playerId)
        .Bind(4, identity.secretHash)
        .Bind(5, NowSeconds())
        .Run();
    transaction.Commit();
    return playerId;
}

void SqliteBackendStore::PutIdentity(const IdentityRecord& identity) {
    std::lock_guard lock(_mutex);
    Statement(_db,
              "INSERT INTO identities (kind, external_id, player_id, secret_hash, linked_at) VALUES (?1, ?2, ?3, ?4, ?5) "
              "ON CONFLICT (kind, external_id) DO UPDATE SET player_id = excluded.player_id, "
              "secret_hash = excluded.secret_hash, linked_at = excluded.linked_at")
        .Bind(1, identity.kind)
        .Bind(2, identity.externalId)
        .Bind(3, identity.playerId)
        .Bind(4, identity.secretHash)
        .Bind(5, NowSeconds())
        .Run();
}

int SqliteBackendStore::RemoveIdentities(const std::string& playerId, const std::string& kind,
                                         const std::optional<std::string>& externalId) {
    std::lock_guard lock(_mutex);
    if (externalId) {
        // The player id is part of the condition, so an identity that has since moved to another
        // player is left alone and counts as 0.
        Statement(_db, "DELETE FROM identities WHERE player_id = ?1 AND kind = ?2 AND external_id = ?3")
            .Bind(1, playerId)
            .Bind(2, kind)
            .Bind(3, *externalId)
            .Run();
    } else {
        Statement(_db, "DELETE FROM identities WHERE player_id = ?1 AND kind = ?2").Bind(1, playerId).Bind(2, kind).Run();
    }
    // The count belongs to the connection, not the statement, so it must be read before the mutex
    // is released and before another write.
    return sqlite3_changes(_db);
}

std::vector<std::string> SqliteBackendStore::IdentityKinds(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    // Link times are whole seconds, so rowid orders identities linked within the same one. A kind
    // appears once per identity and can repeat.
    Statement s(_db, "SELECT kind FROM identities WHERE player_id = ?1 ORDER BY linked_at, rowid");
    s.Bind(1, playerId);
    std::vector<std::string> kinds;
    while (s.Step()) kinds.push_back(s.Text(0));
    return kinds;
}

// Also true for a deleted player, whose row remains.
bool SqliteBackendStore::PlayerExists(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT 1 FROM players WHERE id = ?1");
    s.Bind(1, playerId);
    return s.Step();
}

bool SqliteBackendStore::IsDeleted(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT deleted FROM players WHERE id = ?1");
    s.Bind(1, playerId);
    return s.Step() && s.Int(0) != 0;
}

bool SqliteBackendStore::DeletePlayer(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Transaction transaction(*this);
    // The deleted = 0 condition makes a second call change no row, so it answers false just as for
    // an unknown id.
    Statement(_db, "UPDATE players SET deleted = 1 WHERE id = ?1 AND deleted = 0").Bind(1, playerId).Run();
    if (sqlite3_changes(_db) == 0) return false;
    Statement(_db, "DELETE FROM player_data WHERE player_id = ?1").Bind(1, playerId).Run();
    Statement(_db, "DELETE FROM scores WHERE player_id = ?1").Bind(1, playerId).Run();
    Statement(_db, "DELETE FROM sessions WHERE player_id = ?1").Bind(1, playerId).Run();
    transaction.Commit();
    return true;
}

// Throws when the token hash is already stored or the player id is unknown.
void SqliteBackendStore::CreateSession(const std::string& tokenHash, const std::string& playerId,
                                       std::int64_t expiresAt) {
    std::lock_guard lock(_mutex);
    Statement(_db, "DELETE FROM sessions WHERE expires_at <= ?1").Bind(1, NowSeconds()).Run();
    Statement(_db, "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?1, ?2, ?3)")
        .Bind(1, tokenHash)
        .Bind(2, playerId)
        .Bind(3, expiresAt)
        .Run();
}

std::optional<std::string> SqliteBackendStore::SessionPlayer(const std::string& tokenHash, std::int64_t now) {
    std::lock_guard lock(_mutex);
    Statement s(_db,
                "SELECT s.player_id FROM sessions s JOIN players p ON p.id = s.player_id "
                "WHERE s.token_hash = ?1 AND s.expires_at > ?2 AND p.deleted = 0");
    s.Bind(1, tokenHash).Bind(2, now);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

std::map<std::string, std::string> SqliteBackendStore::GetPlayerData(
    const std::string& playerId, const std::optional<std::vector<std::string>>& keys) {
    std::lock_guard lock(_mutex);
    std::map<std::string, std::string> records;
    // No list means every record, whereas an empty list reaches the loop below and returns
    // nothing. Requested keys that have no record are left out of the result.
    if (!keys) {
        Statement s(_db, "SELECT key, value FROM player_data WHERE player_id = ?1");
        s.Bind(1, playerId);
        while (s.Step()) records.emplace(s.Text(0), s.Text(1));
        return records;
    }
    Statement s(_db, "SELECT value FROM player_data WHERE player_id = ?1 AND key = ?2");
    for (const auto& key : *keys) {
        s.Reset();
        s.Bind(1, playerId).Bind(2, key);
        if (s.Step()) records.emplace(key, s.Text(0));
    }
    return records;
}

void SqliteBackendStore::UpdatePlayerData(const std::string& playerId,
                                          const std::map<std::string, std::string>& records) {
    std::lock_guard lock(_mutex);
    Transaction transaction(*this);
    // Overwrites the given keys and leaves the player's other records untouched. A failure on any
    // record, such as an unknown player, undoes the ones before it.
    Statement s(_db,
                "INSERT INTO player_data (player_id, key, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value");
    for (const auto& [key, value] : records) {
        s.Reset();
        s.Bind(1, playerId).Bind(2, key).Bind(3, value);
        s.Run();
    }
    transaction.Commit();
}

void SqliteBackendStore::PostScore(const std::string& board, const std::string& playerId, std::int64_t score) {
    std::lock_guard lock(_mutex);
    Statement(_db,
              "INSERT INTO scores (board, player_id, score) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (board, player_id) DO UPDATE SET score = MAX(score, excluded.score)")
        .Bind(1, board)
        .Bind(2, playerId)
        .Bind(3, score)
        .Run();
}

std::vector<LeaderboardEntry> SqliteBackendStore::TopScores(const std::string& board, int count) {
    std::lock_guard lock(_mutex);
    // Equal scores are ordered by player id, so the result is stable, and they still get separate
    // positions: 50, 50 and 30 become 0, 1 and 2. A negative count means no limit to SQLite.
    Statement s(_db, "SELECT player_id, score FROM scores WHERE board = ?1 ORDER BY score DESC, player_id LIMIT ?2");
    s.Bind(1, board).Bind(2, static_cast<std::int64_t>(count));
    std::vector<LeaderboardEntry> entries;
    while (s.Step()) entries.push_back({s.Text(0), s.Int(1), static_cast<int>(entries.size())});
    return entries;
}

bool SqliteBackendStore::ClaimNonce(const std::string& nonce, std::int64_t expiresAt) {
    std::lock_guard lock(_mutex);
    // Forgetting expired nonces is acceptable because VerifySignInToken refuses a token from its
    // expiry second on.
    Statement(_db, "DELETE FROM used_nonces WHERE expires_at <= ?1").Bind(1, NowSeconds()).Run();
    Statement(_db, "INSERT OR IGNORE INTO used_nonces (nonce, expires_at) VALUES (?1, ?2)")
        .Bind(1, nonce)
        .Bind(2, expiresAt)
        .Run();
    // The insert is ignored when the nonce is present, leaving 0 changed rows. Testing and
    // claiming are one statement, so two requests with the same nonce cannot both get true.
    return sqlite3_changes(_db) == 1;
}

}  // namespace services::backend
