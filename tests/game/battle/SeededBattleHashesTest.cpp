// The seeded battles of generated armies keep their event logs: each size and seed of the table in
// seeded-battle-hashes.txt ends after the same number of physics steps with the same event hash. A
// change that speeds the battle up must leave them as they are. scripts/check-battle-hashes.sh checks
// the same table on the release simulator.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/BattleSimulation.h"

namespace {

struct PinnedBattle {
    int units = 0;
    int seed = 0;
    std::int64_t steps = 0;
    std::uint64_t hash = 0;
};

const std::vector<PinnedBattle>& Table() {
    static const std::vector<PinnedBattle> table = [] {
        std::vector<PinnedBattle> rows;
        std::ifstream in(std::string(THORNVALE_SOURCE_DIR) + "/tests/game/battle/seeded-battle-hashes.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line.front() == '#') continue;
            std::istringstream fields(line);
            PinnedBattle row;
            std::string hash;
            if (fields >> row.units >> row.seed >> row.steps >> hash) {
                row.hash = std::stoull(hash, nullptr, 16);
                rows.push_back(row);
            }
        }
        return rows;
    }();
    return table;
}

std::optional<PinnedBattle> Pinned(int units, int seed) {
    for (const PinnedBattle& row : Table()) {
        if (row.units == units && row.seed == seed) return row;
    }
    return std::nullopt;
}

const std::vector<UnitData>& Roster() {
    static const std::vector<UnitData> roster = [] {
        engine::ScopedLogCapture quiet;
        return BattleSimulation::LoadRoster();
    }();
    return roster;
}

class SeededBattleHashTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SeededBattleHashTest, EndsAfterThePinnedStepsWithThePinnedHash) {
    const auto [units, seed] = GetParam();
    const std::optional<PinnedBattle> pinned = Pinned(units, seed);
    ASSERT_TRUE(pinned.has_value()) << "no pinned battle of " << units << " a side, seed " << seed;
    engine::ScopedLogCapture logs;
    BattleSimulation simulation(Roster());
    const BattleReport report = simulation.Run(BattleScenario::Generate(Roster(), units, seed), seed, 250000);
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(report.physicsSteps, pinned->steps);
    EXPECT_EQ(report.eventHash, pinned->hash) << std::hex << "got " << report.eventHash;
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error), std::vector<std::string>{});
}

// The simulator's world is not drawn and skips what only a picture needs (the shadows' ground probes): a
// drawn world, which does all of it, fights the same battles.
TEST(SeededBattleDrawnWorld, FightsThePinnedBattles) {
    for (const int units : {25, 50, 100}) {
        for (const int seed : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(units) + " a side, seed " + std::to_string(seed));
            const std::optional<PinnedBattle> pinned = Pinned(units, seed);
            ASSERT_TRUE(pinned.has_value());
            engine::ScopedLogCapture logs;
            BattleSimulation simulation(Roster());
            simulation.DrawWorld(true);
            const BattleReport report = simulation.Run(BattleScenario::Generate(Roster(), units, seed), seed, 250000);
            EXPECT_EQ(report.physicsSteps, pinned->steps);
            EXPECT_EQ(report.eventHash, pinned->hash) << std::hex << "got " << report.eventHash;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeededBattleHashTest,
                         ::testing::Combine(::testing::Values(25, 50, 100, 200, 400), ::testing::Range(1, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                             return std::to_string(std::get<0>(param.param)) + "ASideSeed" +
                                    std::to_string(std::get<1>(param.param));
                         });

}  // namespace
