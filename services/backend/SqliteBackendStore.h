/*
 * Declares the SQLite implementation of IBackendStore, which serves all request threads over a
 * single connection guarded by one mutex. SQLite's own types are only forward-declared, so code
 * that includes this header does not need sqlite3.h.
 */
#pragma once
// The embedded store: one SQLite file in WAL mode, every statement prepared with bound parameters.

#include <memory>
#include <mutex>
#include <string>

#include "services/backend/IBackendStore.h"

struct sqlite3;

namespace services::backend {

class SqliteBackendStore final : public IBackendStore {
public:
    // Opens (creating when needed) the database file and its tables; BackendStoreError when it cannot.
    explicit SqliteBackendStore(const std::string& path);
    // Closes the connection without taking the mutex, so no other thread may still be inside a
    // call.
    ~SqliteBackendStore() override;
    SqliteBackendStore(const SqliteBackendStore&) = delete;
    SqliteBackendStore& operator=(const SqliteBackendStore&) = delete;

    std::optional<IdentityRecord> FindIdentity(const std::string& kind, const std::string& externalId) override;
    std::string CreatePlayer(const IdentityRecord& identity) override;
    void PutIdentity(const IdentityRecord& identity) override;
    int RemoveIdentities(const std::string& playerId, const std::string& kind,
                         const std::optional<std::string>& externalId) override;
    std::vector<std::string> IdentityKinds(const std::string& playerId) override;
    bool PlayerExists(const std::string& playerId) override;
    bool IsDeleted(const std::string& playerId) override;
    bool DeletePlayer(const std::string& playerId) override;
    void CreateSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresAt) override;
    std::optional<std::string> SessionPlayer(const std::string& tokenHash, std::int64_t now) override;
    std::map<std::string, std::string> GetPlayerData(const std::string& playerId,
                                                     const std::optional<std::vector<std::string>>& keys) override;
    void UpdatePlayerData(const std::string& playerId, const std::map<std::string, std::string>& records) override;
    void PostScore(const std::string& board, const std::string& playerId, std::int64_t score) override;
    std::vector<LeaderboardEntry> TopScores(const std::string& board, int count) override;
    bool ClaimNonce(const std::string& nonce, std::int64_t expiresAt) override;

    // The journal mode the open database reports, in SQLite's own spelling.
    [[nodiscard]] std::string JournalMode();

private:
    // Nested so that they can reach the private connection and Execute. Neither takes the mutex;
    // the calling method already holds it.
    class Statement;
    class Transaction;
    void Execute(const char* sql);

    // Held for the whole of each public operation. It is not recursive, so a public method that
    // called another one would deadlock.
    std::mutex _mutex;
    // Owned by this object, which is why copying is disabled.
    sqlite3* _db = nullptr;
};

}  // namespace services::backend
