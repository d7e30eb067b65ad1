/*
 * Battles are run from a scenario, a seed and a bound on physics steps, and the report and event
 * log are checked for repeatability and for an end within the bound. Unit data comes from one
 * roster, loaded at first use and shared by the tests in the process. Scenarios are written by
 * hand, generated from a seed or parsed from JSON. Where one simulation object runs several
 * battles in a row, the checks also rely on no state leaking from one run to the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleSimulation.h"

namespace {

const std::vector<UnitData>& Roster() {
    static const std::vector<UnitData> roster = [] {
        engine::ScopedLogCapture quiet;
        return BattleSimulation::LoadRoster();
    }();
    return roster;
}

// Gives the id of the first roster entry of that kind, or -1 if the roster has none. Ids are
// looked up because an entry's id need not equal its enum value or its index.
int IdOf(Animals kind) {
    for (const UnitData& entry : Roster()) {
        if (entry.animalEnum == kind) return entry.id;
    }
    return -1;
}

TEST(BattleSimulation, ASeededBattleOfSeveralTypesRunsToAWinnerWithTheSameHashEveryTime) {
    engine::ScopedLogCapture logs;
    BattleScenario scenario;
    scenario.player = {{IdOf(Animals::Caveman), 2, {-3, 0, -8}},
                       {IdOf(Animals::CavemanArcher), 2, {0, 0, -10}},
                       {IdOf(Animals::VikingRaiders), 1, {3, 0, -8}},
                       {IdOf(Animals::Dragonfly), 1, {6, 0, -9}}};
    scenario.enemy = {{IdOf(Animals::WoollyMammoth), 1, {-2, 0, 8}},
                      {IdOf(Animals::Cowboy), 2, {2, 0, 10}},
                      {IdOf(Animals::SabreToothTiger), 2, {5, 0, 8}},
                      {IdOf(Animals::BlackHawk), 1, {-5, 0, 9}}};
    BattleSimulation simulation(Roster());
    simulation.KeepEvents(true);
    const BattleReport first = simulation.Run(scenario, 7, 20000);
    // A copy, since the same log is read again after the second run. The later size check would
    // also fail if events piled up across runs.
    const std::vector<BattleEvent> firstEvents = simulation.EventLog().Events();
    const BattleReport second = simulation.Run(scenario, 7, 20000);
    ASSERT_TRUE(first.finished);
    EXPECT_GT(first.deaths, 0);
    // Strictly more hits than deaths, so at least one hit has to leave its target alive.
    EXPECT_GT(first.hits, first.deaths);
    EXPECT_EQ(first.eventHash, second.eventHash);
    EXPECT_EQ(first.physicsSteps, second.physicsSteps);
    EXPECT_EQ(first.playerWon, second.playerWon);
    ASSERT_EQ(simulation.EventLog().Events().size(), firstEvents.size());

    // The scenario is unchanged, so a different hash can only come from the seed.
    const BattleReport otherSeed = simulation.Run(scenario, 8, 20000);
    EXPECT_NE(otherSeed.eventHash, first.eventHash);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST(BattleSimulation, GeneratedScenariosFollowTheirSeed) {
    const BattleScenario a = BattleScenario::Generate(Roster(), 25, 3);
    const BattleScenario b = BattleScenario::Generate(Roster(), 25, 3);
    const BattleScenario c = BattleScenario::Generate(Roster(), 25, 4);
    // Stops the test on a mismatch, because the loop below indexes b by the size of a.
    ASSERT_EQ(a.player.size(), b.player.size());
    for (std::size_t i = 0; i < a.player.size(); ++i) EXPECT_EQ(a.player[i].unitId, b.player[i].unitId);
    // The number given to Generate is a total of units, not of squads: a squad whose unitCount is
    // 5 uses up five of the 25.
    int units = 0;
    for (const SquadPlacement& squad : a.enemy) {
        for (const UnitData& entry : Roster()) {
            if (entry.id == squad.unitId) units += entry.animal.unitCount;
        }
    }
    EXPECT_EQ(units, 25);
    bool differs = a.player.size() != c.player.size();
    // Ends at the first difference. If the sizes already differ the loop body never runs, so c is
    // not indexed past its end.
    for (std::size_t i = 0; !differs && i < a.player.size(); ++i) differs = a.player[i].unitId != c.player[i].unitId;
    EXPECT_TRUE(differs);
}

TEST(BattleSimulation, ScenarioTextsThatBreakTheForm) {
    engine::ScopedLogCapture logs;
    // A position holds x and z, so [1, -8] gives z = -8. Rank and boss may each be left out.
    const auto good = BattleScenario::FromJson(
        R"({"player": [{"id": 2, "rank": 3, "position": [1, -8]}], "enemy": [{"id": 0, "position": [0, 8], "boss": true}]})",
        "good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->player.front().rank, 3);
    EXPECT_EQ(good->player.front().position.z, -8.0f);
    EXPECT_TRUE(good->enemy.front().boss);
    // In turn: a top level that is no object, a squad without an id, a rank of 11, a position with
    // one number, and text that is not JSON.
    for (const char* bad : {"[1, 2]", R"({"player": [{"rank": 1, "position": [0, 0]}]})",
                            R"({"enemy": [{"id": 1, "rank": 11, "position": [0, 0]}]})",
                            R"({"enemy": [{"id": 1, "position": [0]}]})", "not json"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BattleScenario::FromJson(bad, "bad").has_value());
    }
    // Asks for at least one error over the whole test, not one per rejected text.
    EXPECT_FALSE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

// Every unit type against every other (and itself), one battle of one squad a side per pair; one test
// per player type, so that the pairs run side by side.
class EveryUnitTypeTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryUnitTypeTest, EndsWithinTheBoundAgainstEveryOtherType) {
    engine::ScopedLogCapture logs;
    // The bound counts physics steps, at 50 to the second.
    constexpr std::int64_t Bound = 6000;  // two minutes of game time
    const std::vector<UnitData>& roster = Roster();
    const auto i = static_cast<std::size_t>(GetParam());
    // The parameter is an index into the roster, and the enum that sets its range may have more
    // values than the roster has entries.
    if (i >= roster.size()) GTEST_SKIP() << "the roster has " << roster.size() << " types";
    BattleSimulation simulation(roster);
    // Starting at i fights each pair once, with the lower index as the player: index 1 meets 1, 2,
    // 3 and so on, while 0 against 1 belongs to the test for index 0.
    for (std::size_t j = i; j < roster.size(); ++j) {
        BattleScenario scenario;
        scenario.player = {{roster[i].id, 1, {0, 0, -6}}};
        scenario.enemy = {{roster[j].id, 1, {0, 0, 6}}};
        const BattleReport report = simulation.Run(scenario, 1, Bound);
        EXPECT_TRUE(report.finished) << engine::EnumName(roster[i].animalEnum) << " against "
                                     << engine::EnumName(roster[j].animalEnum) << " after " << report.physicsSteps;
    }
}

INSTANTIATE_TEST_SUITE_P(Roster, EveryUnitTypeTest,
                         ::testing::Range(0, static_cast<int>(engine::EnumCount<Animals>())));

}  // namespace

// Two hundred seeded battles of mixed rosters (eight squads a side, drawn from every type that fights),
// in ten groups of twenty seeds that run side by side. Each ends within the bound, and together they field
// every type.
class MixedRosterTest : public ::testing::TestWithParam<int> {};

TEST_P(MixedRosterTest, EveryBattleEndsWithinTheBound) {
    engine::ScopedLogCapture logs;
    constexpr std::int64_t Bound = 9000;  // three minutes of game time
    constexpr int SeedsPerGroup = 20;
    BattleSimulation simulation(Roster());
    // Group 0 takes seeds 1 to 20 and group 9 takes 181 to 200, so the groups neither overlap nor
    // leave gaps.
    for (int seed = GetParam() * SeedsPerGroup + 1; seed <= (GetParam() + 1) * SeedsPerGroup; ++seed) {
        const BattleScenario scenario = BattleScenario::Generate(Roster(), 8, seed);
        const BattleReport report = simulation.Run(scenario, seed, Bound);
        EXPECT_TRUE(report.finished) << "seed " << seed << " after " << report.physicsSteps << " steps";
    }
}

// The end of the range is excluded, giving groups 0 to 9. A change here or to SeedsPerGroup must
// be matched by the 200 in the next test.
INSTANTIATE_TEST_SUITE_P(Seeds, MixedRosterTest, ::testing::Range(0, 10));

TEST(MixedRoster, TheTwoHundredSeedsFieldEveryTypeThatFights) {
    std::set<int> fielded;
    for (int seed = 1; seed <= 200; ++seed) {
        // Only generates the armies, without fighting. The size and seeds must equal those of the
        // battles above, or this says nothing about what they field.
        const BattleScenario scenario = BattleScenario::Generate(Roster(), 8, seed);
        for (const auto* side : {&scenario.player, &scenario.enemy}) {
            for (const SquadPlacement& squad : *side) fielded.insert(squad.unitId);
        }
    }
    for (const UnitData& entry : Roster()) {
        // A totem may be missing from the armies without failing the test; its presence is not
        // checked either way.
        if (entry.animalType == UnitTypes::Totem) continue;
        EXPECT_TRUE(fielded.contains(entry.id)) << engine::EnumName(entry.animalEnum);
    }
}
