#pragma once
// The leaderboard: signs the player in to the games service silently when it starts, opens the
// leaderboard from the main menu, and posts the campaign position as the score after every won battle.
// The games service here is the game backend's leaderboard: its player is signed in while the backend
// client holds a session. Nothing is queued: a score from a battle won while signed out is lost.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/backend/BackendTypes.h"

namespace services::backend {
class IBackendClient;
}

// The phone platform's games service as the leaderboard uses it.
class IGamesService {
public:
    virtual ~IGamesService() = default;
    // Initialises the service with its default client configuration and makes it the social platform.
    virtual void Activate() = 0;
    virtual void Authenticate(bool silent, std::function<void(bool)> done) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) = 0;
};

// The games service over the game backend: authenticated while the client holds a session (the account
// manager signs in); the leaderboard screen shows the board's best scores.
class BackendGamesService final : public IGamesService {
public:
    BackendGamesService(services::backend::IBackendClient& client, std::string board);
    void Activate() override {}
    void Authenticate(bool silent, std::function<void(bool)> done) override;
    [[nodiscard]] bool IsAuthenticated() const override;
    void ShowLeaderboardUI() override;
    void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) override;

    // The entries the leaderboard screen last showed.
    [[nodiscard]] const std::vector<services::backend::LeaderboardEntry>& ShownEntries() const { return _shown; }
    // Raised when the screen has its entries.
    std::function<void(const std::vector<services::backend::LeaderboardEntry>&)> onShown;

private:
    services::backend::IBackendClient* _client;
    std::string _board;
    std::vector<services::backend::LeaderboardEntry> _shown;
};

class LeaderboardAchievementManager final : public engine::Component {
public:
    static constexpr int ShownEntryCount = 20;

    // The first manager that woke.
    [[nodiscard]] static LeaderboardAchievementManager* Instance() { return _instance.Get(); }
    // When set, sign-in, showing and reporting do nothing. Nothing in the game sets it.
    static inline bool disableLeaderboards = false;

    // The board the scores go to (a setting); the other platform's board id is kept but not read here.
    std::string AndroidLeaderboardID;
    std::string IOSLeaderboardID;
    // The games service; set before Awake (tests), else the backend's.
    std::shared_ptr<IGamesService> gamesService;

    void Awake() override;
    void OnDestroy() override;

    void SignIn();
    void ShowLeaderboards();
    void ReportLeaderboardScore(int score);

    // For tests: forget the instance.
    static void ClearInstance() { _instance.Reset(); }

private:
    void OnAuthenticated(bool success);
    static inline engine::Handle<LeaderboardAchievementManager> _instance;
};
