/*
 * Links the leaderboard component to the backend client's statistic and leaderboard calls. Awake
 * settles the board id, then the service, then activates and authenticates, in that order because
 * each step uses the one before. Showing and reporting check the session at the time of the call
 * and give up without one. Answers arrive through callbacks, and the manager only logs them.
 */
#include "game/saves/LeaderboardAchievementManager.h"

#include "engine/core/Log.h"
#include "game/saves/GameBackend.h"
#include "services/backend/BackendClient.h"

namespace {
void Info(const std::string& line) { engine::EngineLog::Info(line); }
}  // namespace

// The client is held by plain pointer, so it must outlive the service.
BackendGamesService::BackendGamesService(services::backend::IBackendClient& client, std::string board)
    : _client(&client), _board(std::move(board)) {}

// Starts no sign-in: it answers before returning, with the session state of the moment, whatever
// the silent flag says.
void BackendGamesService::Authenticate(bool, std::function<void(bool)> done) {
    if (done) done(IsAuthenticated());
}

bool BackendGamesService::IsAuthenticated() const { return _client->IsClientLoggedIn(); }

void BackendGamesService::ShowLeaderboardUI() {
    _client->GetLeaderboard(
        _board, LeaderboardAchievementManager::ShownEntryCount,
        [this](const std::vector<services::backend::LeaderboardEntry>& entries) {
            // Stored before onShown runs, so a handler that reads ShownEntries() sees the new
            // list. A failed load leaves the previous list in place.
            _shown = entries;
            Info("[LeaderboardManager] Showing " + std::to_string(entries.size()) + " leaderboard entries");
            if (onShown) onShown(entries);
        },
        [](const services::backend::BackendError& error) {
            Info("[LeaderboardManager] Can't load the leaderboard: " + error.GenerateErrorReport());
        });
}

// Posts to the board passed in, not to _board. The error is reduced to false, so the caller can't
// tell why it failed.
void BackendGamesService::ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) {
    _client->UpdatePlayerStatistic(
        board, score, [done] { if (done) done(true); },
        [done](const services::backend::BackendError&) { if (done) done(false); });
}

void LeaderboardAchievementManager::Awake() {
    if (_instance.Get() == nullptr) _instance = this;
    if (disableLeaderboards) return;
    // Must come before the service is made, because the service takes its own copy of the id.
    if (AndroidLeaderboardID.empty()) AndroidLeaderboardID = GameBackend::Settings().leaderboardId;
    if (!gamesService) {
        gamesService = std::make_shared<BackendGamesService>(GameBackend::Client(), AndroidLeaderboardID);
    }
    gamesService->Activate();
    gamesService->Authenticate(true, [this](bool success) { OnAuthenticated(success); });
}

void LeaderboardAchievementManager::OnDestroy() {
    // Destroying a second manager must not unregister the first.
    if (_instance.Get() == this) _instance.Reset();
}

void LeaderboardAchievementManager::OnAuthenticated(bool success) {
    Info(success ? "[LeaderboardManager] Signed in to the games service"
                 : "[LeaderboardManager] Failed to sign in to the games service");
}

void LeaderboardAchievementManager::SignIn() {
    if (!gamesService || gamesService->IsAuthenticated()) return;
    gamesService->Authenticate(false, [this](bool success) { OnAuthenticated(success); });
}

void LeaderboardAchievementManager::ShowLeaderboards() {
    if (disableLeaderboards || !gamesService) return;
    if (gamesService->IsAuthenticated()) {
        gamesService->ShowLeaderboardUI();
        return;
    }
    // The request is not remembered: even if this sign-in succeeds, the player has to open the
    // leaderboard again.
    Info("[LeaderboardManager] Can't show leaderboards, local user not authenticated");
    SignIn();
}

void LeaderboardAchievementManager::ReportLeaderboardScore(int score) {
    if (disableLeaderboards || !gamesService) return;
    if (!gamesService->IsAuthenticated()) {
        Info("[LeaderboardManager] Can't send score, local user not authenticated");
        return;
    }
    if (AndroidLeaderboardID.empty()) {
        Info("[LeaderboardManager] Android Leaderboard ID is Null or Empty");
        return;
    }
    // The id is read at each report, so changing it after Awake redirects the scores but not the
    // board that BackendGamesService shows.
    gamesService->ReportScore(score, AndroidLeaderboardID, [](bool success) {
        Info(success ? "[LeaderboardManager] Successfully sent score" : "[LeaderboardManager] Failed to sent score");
    });
}
