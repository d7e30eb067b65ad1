/*
 * Checks the parsing of the missions table and the life of the daily mission set built from it:
 * drawing, renewal, saving, progress, claiming and the kill target. The table tests feed text to
 * MissionsStats and read back its shared lists. The manager tests run on the rewards fixture,
 * whose own table gives goals 2, 4, 6 and tickets 1, 2, 3, and whose clock stands still until
 * Advance moves it. A new run is played by calling OpenStore, which reads the disk again, and then
 * Initialise.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestRemoteSettings.h"
#include "engine/core/Random.h"
#include "tests/game/progression/RewardsFixture.h"

namespace {

using testing_support::Samurai;

class MissionManagerTest : public testing_support::RewardsFixture {
protected:
    [[nodiscard]] std::vector<std::string> Logged(engine::LogLevel level) { return logs.Sink().Lines(level); }
    // Gives the stored text rather than the manager's list, so a test sees what was saved and can
    // compare two sets as strings.
    [[nodiscard]] std::string SavedMissions() { return save->GetSerializedObject(SavedValueName::DailyMissions); }
};

// ---------------------------------------------------------------- the table

TEST(MissionsStats, ReadsEveryRowAndItsListsByDifficulty) {
    // A gem override left set by another test would replace the gem column checked below.
    testing_support::TestABValues::Reset();
    // The header and the row of spaces give no entry, so four lines leave two rows. The last row
    // is kept although neither its mission name nor its text name is known, because its goals
    // read.
    MissionsStats::ReadFromString(
        "MissionID\tGoals\tCoinReward\tGemReward\tTicketReward\tDescription\r\n"
        "KillAnimals\t10,20,30\t5,x,15\t5\t1,2,3\tMission_KillEnemyAnimals\r\n"
        "   \r\n"
        "Nonsense\t1,2,3\t1,1,1\t1,1,1\t1,1,1\tNoSuchText\r\n");
    // Fatal on failure, since the second row is indexed below.
    ASSERT_EQ(MissionsStats::stats.size(), 2u);
    const MissionsStats::MissionsStat& kill = MissionsStats::statsById.at(Missions::KillAnimals);
    EXPECT_EQ(kill.goals, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(kill.coinReward, (std::vector<int>{5, 0, 15})) << "a number that does not read is 0";
    EXPECT_EQ(kill.gemReward, (std::vector<int>{5, 0, 0})) << "a short gem list is padded";
    EXPECT_EQ(kill.descritpion, LocIDs::Mission_KillEnemyAnimals);
    // Names that do not read are the enumerations' first members.
    EXPECT_EQ(MissionsStats::stats[1].missionID, Missions::OpenChests);
    EXPECT_EQ(MissionsStats::stats[1].descritpion, LocIDs::None);
}

TEST(MissionsStats, ARowWhoseGoalsDoNotReadIsLeftOut) {
    // Declared outside the loop so the errors of all four passes add up.
    engine::ScopedLogCapture logs;
    // In turn: one bad number, too few numbers, nothing, and no number at all. Reward columns turn
    // a bad number into 0, but a goal of 0 would be met by a progress of 0, so the whole row is
    // dropped.
    for (const char* goals : {"5,x,15", "5,10", "", "five"}) {
        SCOPED_TRACE(goals);
        MissionsStats::ReadFromString(std::string("header\nKillAnimals\t") + goals +
                                      "\t1,1,1\t1,1,1\t1,1,1\tNone\nBattleVictories\t1,2,3\t1,1,1\t1,1,1\t1,1,1\tNone\n");
        EXPECT_FALSE(MissionsStats::statsById.contains(Missions::KillAnimals)) << "it would be complete at once";
        // The row after the bad one must still be read.
        EXPECT_TRUE(MissionsStats::statsById.contains(Missions::BattleVictories));
    }
    // One error for each dropped row, over four passes.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 4u);
}

TEST(MissionsStats, TheGemStringReplacesEveryGemColumn) {
    // Both values must be set before the parse, because the gem lists are replaced while the table
    // is read. The 99s in the row would show up if the column survived.
    testing_support::TestABValues::Set("UseRemoteMissionGemRewards", true);
    testing_support::TestABValues::Set("MissionGemRewards", std::string("10,15,20"));
    MissionsStats::ReadFromString("header\nKillAnimals\t1,2,3\t1,1,1\t99,99,99\t1,1,1\tNone\n");
    EXPECT_EQ(MissionsStats::statsById.at(Missions::KillAnimals).gemReward, (std::vector<int>{10, 15, 20}));
    // These values are shared between tests, so the override is taken back here.
    testing_support::TestABValues::Reset();
}

TEST(MissionsStats, TheShippedTableHasARowForEveryMissionType) {
    // The fixture registers its own table under the same path, and that one also has a row per
    // type. With it still in place this test could pass without reading the shipped table.
    engine::Resources::ClearOverrides();
    MissionsStats::Initialise();
    EXPECT_EQ(MissionsStats::stats.size(), engine::EnumCount<Missions>());
    for (const MissionsStats::MissionsStat& row : MissionsStats::stats) {
        for (int goal : row.goals) EXPECT_GT(goal, 0) << engine::EnumName(row.missionID);
        EXPECT_NE(row.descritpion, LocIDs::None) << engine::EnumName(row.missionID);
    }
}

// ---------------------------------------------------------------- drawing and renewal

TEST_F(MissionManagerTest, AFreshInstallDrawsSevenDistinctMissions) {
    missions->Initialise();
    const std::vector<Mission>& set = missions->GetCurrentMissions();
    ASSERT_EQ(set.size(), 7u);
    std::set<Missions> types;
    for (const Mission& m : set) types.insert(m.missionID);
    // The std::set merges equal types, so seven entries mean that no type was drawn twice.
    EXPECT_EQ(types.size(), 7u);
    std::vector<MissionDifficulty> difficulties;
    for (const Mission& m : set) difficulties.push_back(m.difficulty);
    EXPECT_EQ(difficulties, (std::vector<MissionDifficulty>{MissionDifficulty::Easy, MissionDifficulty::Easy,
                                                            MissionDifficulty::Easy, MissionDifficulty::Medium,
                                                            MissionDifficulty::Medium, MissionDifficulty::Hard,
                                                            MissionDifficulty::Hard}));
    // Index 3 is the first Medium mission, and the middle goal of 2, 4, 6 is 4.
    EXPECT_EQ(set[3].goal, 4);
    // Three Easy at 1, two Medium at 2 and two Hard at 3 make 13 tickets.
    EXPECT_EQ(missions->TotalNumberOfTickets(), 3 * 1 + 2 * 2 + 2 * 3);
    EXPECT_TRUE(missions->NewMissions());
    EXPECT_NEAR(missions->GetSecondsRemaining(), 24 * 3600.0f, 1.0f);
    // The set, its end time and the unviewed flag are on the device.
    OpenStore();
    EXPECT_NE(save->GetString(SavedValueName::DailyMissionsEndTime), "");
    EXPECT_TRUE(save->GetBool(SavedValueName::UnviewedMissions));
    EXPECT_NE(SavedMissions().find(R"("Complete":false)"), std::string::npos);
}

TEST_F(MissionManagerTest, MoreMissionsThanTypesRepeatTypesAndProgressGoesToTheLast) {
    // The third count does not read and is taken as 0, so 5 + 5 + 0 gives ten missions.
    testing_support::TestABValues::Set("MissionCounts", std::string("5,5,x"));
    missions->Initialise();
    ASSERT_EQ(missions->GetCurrentMissions().size(), 10u);
    const std::vector<std::string> info = Logged(engine::LogLevel::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), "[MissionManager] No available missions, bailing on while Loop"),
              info.end());
    // The repeated type's progress goes only to its last mission.
    const Mission last = missions->GetCurrentMissions().back();
    missions->AddToMissionProgress(last.missionID, 1, false);
    int counted = 0;
    // Summed over every mission of that type: progress given to two of them would make 2, not 1.
    for (const Mission& m : missions->GetCurrentMissions()) counted += m.missionID == last.missionID ? m.progress : 0;
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(missions->GetCurrentMissions().back().progress, 1);
}

TEST_F(MissionManagerTest, TheSetIsRenewedByTheFirstCheckAfterADay) {
    missions->Initialise();
    const std::string first = SavedMissions();
    // A planted count, so the 0 expected after the renewal can only come from a reset.
    save->SetInt(SavedValueName::MissionRewardsClaimed, 4);
    Advance(engine::TimeSpan::FromHours(23.9));
    EXPECT_FALSE(missions->CheckForNewMissions());
    // 23.9 + 0.2 hours is 24.1, which puts the end time 0.1 hours, or 360 seconds, in the past.
    Advance(engine::TimeSpan::FromHours(0.2));
    EXPECT_LT(missions->GetSecondsRemaining(), 0.0f) << "negative until the check renews the set";
    // Clears the unviewed flag, so that NewMissions being true below is the work of the renewal.
    missions->SetMissionsViewed();
    engine::Random::InitState(99);  // another draw than the first
    EXPECT_TRUE(missions->CheckForNewMissions());
    EXPECT_TRUE(missions->NewMissions());
    EXPECT_EQ(save->GetInt(SavedValueName::MissionRewardsClaimed), 0) << "the day's ticket rewards start again";
    // Counting on from the old end time would leave 86400 - 360 = 86040 seconds, far outside the
    // tolerance.
    EXPECT_NEAR(missions->GetSecondsRemaining(), 24 * 3600.0f, 1.0f) << "the new day starts at the renewal";
    EXPECT_NE(SavedMissions(), first);
}

TEST_F(MissionManagerTest, ASavedSetWithoutAnEndTimeIsRenewedAtStartUp) {
    // One mission is stored and no end time. Save must come before OpenStore, which reads only
    // what is on disk. Seven missions afterwards show a fresh draw, as keeping the saved set would
    // give one.
    save->SetSerializedObject(SavedValueName::DailyMissions,
                              R"([{"missionID":5,"difficulty":0,"progress":1,"goal":2,"claimed":false,"notified":false,)"
                              R"("animal":0,"Complete":false}])");
    save->Save();
    OpenStore();
    missions->Initialise();
    EXPECT_EQ(missions->GetCurrentMissions().size(), 7u);
}

TEST_F(MissionManagerTest, ASavedSetComesBackWithItsProgressAndTickets) {
    missions->Initialise();
    std::vector<Mission> set = missions->GetCurrentMissions();
    // The edit is made on a copy, so it has to be handed back with SetCurrentMissions before the
    // claim.
    set[0].progress = set[0].goal;
    missions->SetCurrentMissions(set);
    missions->ClaimMission(set[0]);
    // The first mission is Easy, worth one ticket.
    EXPECT_EQ(missions->NumberOfTickets(), 1);
    OpenStore();
    missions->Initialise();
    EXPECT_TRUE(missions->GetCurrentMissions()[0].claimed);
    EXPECT_EQ(missions->NumberOfTickets(), 1);
    EXPECT_FALSE(missions->HasCompletedUnclaimedMissions());
}

TEST_F(MissionManagerTest, ProgressStaysBetweenZeroAndTheGoal) {
    missions->SetCurrentMissions({Mission{.missionID = Missions::BattleVictories, .goal = 3}});
    struct Case {
        int amount;
        int expected;
    };
    // The cases build on each other: 0+2=2, 2+5 stops at 3, 3-1=2, 2-10 stops at 0, 0+10000 stops
    // at 3. The third shows that the surplus of the second is not kept, since 7-1 would still read
    // 3.
    for (const Case& c : {Case{2, 2}, Case{5, 3}, Case{-1, 2}, Case{-10, 0}, Case{10000, 3}}) {
        missions->AddToMissionProgress(Missions::BattleVictories, c.amount, false);
        EXPECT_EQ(missions->GetCurrentMissions()[0].progress, c.expected) << c.amount;
    }
    EXPECT_TRUE(missions->HasCompletedUnclaimedMissions());
    missions->AddToMissionProgress(Missions::OpenChests, 5, true);  // no such mission: nothing
    // Covers all the calls above: the five passing false, and the one passing true that matched no
    // mission.
    EXPECT_EQ(missions->CallCount("Save"), 0);
}

TEST_F(MissionManagerTest, TheKillTargetComesFromTheComingLevelsOrAtRandom) {
    Level level;
    level.levelIndex = 0;
    // Every enemy is a Samurai, so whichever one is picked the answer is the same.
    for (int i = 0; i < 3; ++i) level.levelUnits.emplace_back(Samurai, -1, 1, GridTile{}, GridTile{}, GridType::Enemy, false);
    levels->SetLevels({level});
    EXPECT_EQ(missions->GetAnimalToKill(3), Animals::Samurai);
    EXPECT_EQ(missions->GetAnimalToKill(7), Animals::Samurai) << "the last level is walked again";
    levels->SetLevels({Level{}});  // no enemies at all
    (void)missions->GetAnimalToKill(4);
    const std::vector<std::string> errors = Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "[MissionManager] Something went wrong finding a target animal, returning a random one."),
              errors.end());
    // Tank appears in no level above, so the target must come from the mission itself.
    missions->SetCurrentMissions({Mission{.missionID = Missions::KillSpecificAnimals, .goal = 3, .animal = Animals::Tank}});
    EXPECT_EQ(missions->CurrentTarget(), Animals::Tank);
    missions->SetCurrentMissions({});
    EXPECT_EQ(missions->CurrentTarget(), std::nullopt);
}

TEST_F(MissionManagerTest, DebugResetNeedsDeveloperStatus) {
    missions->Initialise();
    missions->DebugResetMissions();
    // The refused reset leaves the end time ahead. Once the guard returns true, the reset makes
    // the next check renew the set.
    EXPECT_GT(missions->GetSecondsRemaining(), 0.0f);
    missions->developerStatusGuard = [] { return true; };
    missions->DebugResetMissions();
    EXPECT_TRUE(missions->CheckForNewMissions());
}

}  // namespace
