#pragma once
// The backend's storage: players, their identities, sessions, player data, leaderboards and used sign-in
// tokens. The server speaks only to this interface, so another database can take SQLite's place without
// a change to the server (docs/backend.md says how). Every operation is atomic; implementations are safe
// to call from several request threads at once and throw BackendStoreError when the database fails.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace services::backend {

class BackendStoreError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IdentityRecord {
    std::string playerId;
    std::string kind;        // an identity kind name (BackendProtocol.h)
    std::string externalId;  // the device id, or the sign-in service's subject
    std::string secretHash;  // device identities: the hash of the install's secret; others: empty
};

struct LeaderboardEntry {
    std::string playerId;
    std::int64_t score = 0;
    int position = 0;  // 0 for the best
};

class IBackendStore {
public:
    virtual ~IBackendStore() = default;

    [[nodiscard]] virtual std::optional<IdentityRecord> FindIdentity(const std::string& kind,
                                                                     const std::string& externalId) = 0;
    // A new player holding one identity; answers the new player id.
    virtual std::string CreatePlayer(const IdentityRecord& identity) = 0;
    // Puts the identity on the record's player, taking it from whichever player held it.
    virtual void PutIdentity(const IdentityRecord& identity) = 0;
    // Removes the player's identities of the kind (only that external id when one is given); answers how many.
    virtual int RemoveIdentities(const std::string& playerId, const std::string& kind,
                                 const std::optional<std::string>& externalId) = 0;
    // The kind names of the player's identities, oldest first.
    [[nodiscard]] virtual std::vector<std::string> IdentityKinds(const std::string& playerId) = 0;

    [[nodiscard]] virtual bool PlayerExists(const std::string& playerId) = 0;
    [[nodiscard]] virtual bool IsDeleted(const std::string& playerId) = 0;
    // Marks the player deleted (its identities stay, so their logins answer "account deleted") and removes
    // its data, scores and sessions. False when no such live player exists.
    virtual bool DeletePlayer(const std::string& playerId) = 0;

    virtual void CreateSession(const std::string& tokenHash, const std::string& playerId,
                               std::int64_t expiresAt) = 0;
    // The player of a session that has not expired at `now`.
    [[nodiscard]] virtual std::optional<std::string> SessionPlayer(const std::string& tokenHash,
                                                                   std::int64_t now) = 0;

    // The player's records; all of them when no keys are given.
    [[nodiscard]] virtual std::map<std::string, std::string> GetPlayerData(
        const std::string& playerId, const std::optional<std::vector<std::string>>& keys) = 0;
    // Writes all the records or none.
    virtual void UpdatePlayerData(const std::string& playerId, const std::map<std::string, std::string>& records) = 0;

    // Keeps the player's best score on the board.
    virtual void PostScore(const std::string& board, const std::string& playerId, std::int64_t score) = 0;
    [[nodiscard]] virtual std::vector<LeaderboardEntry> TopScores(const std::string& board, int count) = 0;

    // Records a sign-in token's nonce as used until it expires; false when it was used already.
    virtual bool ClaimNonce(const std::string& nonce, std::int64_t expiresAt) = 0;
};

}  // namespace services::backend
