/*
 * Stands in for an online games service by counting or storing calls and running a given callback
 * before the call returns, so a test can check the result on its next line.
 */
#pragma once
// A games service for tests: signed in as set, records every score reported and answers at once.

#include <string>
#include <vector>

#include "game/saves/LeaderboardAchievementManager.h"

namespace testing_support {

class RecordingGamesService final : public IGamesService {
public:
    void Activate() override { ++activations; }
    void Authenticate(bool silent, std::function<void(bool)> done) override {
        authentications.push_back(silent);
        if (done) done(authenticated);
    }
    [[nodiscard]] bool IsAuthenticated() const override { return authenticated; }
    void ShowLeaderboardUI() override { ++shown; }
    void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) override {
        // The report is stored before the callback runs and whatever reportSucceeds says, so a
        // refused score is listed too.
        reported.push_back("ReportLeaderboardScore " + std::to_string(score) + " " + board);
        if (done) done(reportSucceeds);
    }

    bool authenticated = true;
    bool reportSucceeds = true;
    int activations = 0;
    int shown = 0;
    std::vector<bool> authentications;
    std::vector<std::string> reported;
};

}  // namespace testing_support
