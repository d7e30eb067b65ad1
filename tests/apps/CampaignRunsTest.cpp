// The program's development battle over one data folder: each run fights the current campaign level to
// the end of its round, and a run killed right after its win keeps what the win paid and the advance.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    std::vector<std::string> lines;
    bool killed = false;
    // Stays -1 when the pipe could not be made or a signal ended the child.
    int exitCode = -1;
};

// Runs `thornvale --headless --battle` over the folder; with killAt, the child is killed with SIGKILL as
// soon as a line holding that text appears.
RunResult RunProgram(const fs::path& dataFolder, const std::optional<std::string>& killAt = std::nullopt) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("THORNVALE_DATA_DIR", dataFolder.c_str(), 1);
        execl(THORNVALE_PROGRAM, THORNVALE_PROGRAM, "--headless", "--battle", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves without running the test process's exit
        // handlers or flushing its copied stdio buffers.
        _exit(127);
    }
    // The parent's copy of the write end must go, or fgets would never see end of file after the
    // child exits.
    close(fds[1]);
    RunResult result;
    FILE* out = fdopen(fds[0], "r");
    char buffer[4096];
    while (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) {
        result.lines.emplace_back(buffer);
        // Reading goes on after the kill, so lines already in the pipe are still collected; the
        // killed flag keeps the signal to one.
        if (killAt && !result.killed && result.lines.back().find(*killAt) != std::string::npos) {
            kill(child, SIGKILL);
            result.killed = true;
        }
    }
    if (out != nullptr) std::fclose(out);
    int status = 0;
    // Waiting for the child before returning means a later Read opens the data folder after that
    // process has ended.
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct Saved {
    int level = 0;
    int coins = 0;
    int battles = 0;
};

Saved Read(const fs::path& dataFolder) {
    engine::SqlitePreferences preferences(dataFolder / engine::SqlitePreferences::FileName);
    return {preferences.GetInt("SavedValue_CurrentCampaignLevel"), preferences.GetInt("SavedValue_Coins"),
            preferences.GetInt("SavedValue_TotalBattlesPlayed")};
}

bool Contains(const RunResult& run, const std::string& text) {
    for (const std::string& line : run.lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// "…the round pays {coins} coins…" of the run's win line.
int PotCoins(const RunResult& run) {
    for (const std::string& line : run.lines) {
        const auto at = line.find("the round pays ");
        // 15 is the length of the searched phrase, and atoi stops at the first character after the
        // digits: "the round pays 120 coins" gives 120.
        if (at != std::string::npos) return std::atoi(line.c_str() + at + 15);
    }
    return -1;
}

class CampaignRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id keep the folders of different tests and parallel runs apart.
        folder = fs::temp_directory_path() /
                 ("thornvale-campaign-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(CampaignRunsTest, ThreeRunsAdvanceThreeLevelsAndPay) {
    int coins = 0;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const RunResult result = RunProgram(folder);
        ASSERT_EQ(result.exitCode, 0);
        ASSERT_TRUE(Contains(result, "Battle won")) << "the run's battle was lost";
        const Saved saved = Read(folder);
        // Each win advances one level, so from an empty folder the stored level equals the number
        // of runs so far.
        EXPECT_EQ(saved.level, run);
        EXPECT_GT(saved.coins, coins);
        coins = saved.coins;
    }
}

TEST_F(CampaignRunsTest, AKillRightAfterAWinLosesNothingAndPaysNothingTwice) {
    const RunResult first = RunProgram(folder);
    ASSERT_EQ(first.exitCode, 0);
    const Saved before = Read(folder);
    ASSERT_EQ(before.level, 1);

    const RunResult killed = RunProgram(folder, std::string("Battle won"));
    ASSERT_TRUE(killed.killed);
    const int pot = PotCoins(killed);
    ASSERT_GT(pot, 0);
    const Saved afterKill = Read(folder);
    // These hold only if the advance and the coins were both stored before the kill took effect.
    EXPECT_EQ(afterKill.level, 2);
    EXPECT_EQ(afterKill.coins, before.coins + pot);

    const RunResult next = RunProgram(folder);
    ASSERT_EQ(next.exitCode, 0);
    const Saved after = Read(folder);
    EXPECT_EQ(after.level, 3);
    // With 150 coins after the kill and a next pot of 60, exactly 210 must be stored; paying the
    // killed run's pot again would give more.
    EXPECT_EQ(after.coins, afterKill.coins + PotCoins(next));
}

}  // namespace
