#include <gtest/gtest.h>

#include <vector>

#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

// Units that stand still far apart, each aiming at a marker position, so that the unit that ran its
// cycled act is the one whose aim point moved to its target.
class BattleDriveTest : public UnitFixture {
protected:
    std::vector<Unit*> players;
    std::vector<Unit*> enemies;

    void SetUp() override {
        UnitFixture::SetUp();
        for (int i = 0; i < 3; ++i) players.push_back(&Spawn({.id = 1, .moveSpeed = 0.0f}, true, {2.0f * i, 0, -15}));
        for (int i = 0; i < 2; ++i) enemies.push_back(&Spawn({.id = 2, .moveSpeed = 0.0f}, false, {2.0f * i, 0, 15}));
        battle->StartBattle();
    }

    // Which of the units ran their cycled act in the next physics step.
    std::vector<bool> ActedInNextStep(const std::vector<Unit*>& units) {
        const engine::Vector3 marker{99, 0, 99};
        for (Unit* unit : units) unit->targetPosition = marker;
        StepPhysics();
        std::vector<bool> acted;
        for (Unit* unit : units) acted.push_back(unit->targetPosition != marker);
        return acted;
    }
};

TEST_F(BattleDriveTest, OneUnitPerSideActsPerStepInTurn) {
    EXPECT_EQ(ActedInNextStep(players), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ActedInNextStep(players), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ActedInNextStep(enemies), (std::vector<bool>{true, false}));  // the third step wraps the enemies
    EXPECT_EQ(ActedInNextStep(players), (std::vector<bool>{true, false, false}));
}

TEST_F(BattleDriveTest, RemovingAUnitBeforeTheIndexKeepsTheTurnOfTheOneDueNext) {
    StepPhysics(2);  // next up: player 2
    ASSERT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 2);
    players[0]->DieImmedietly();
    EXPECT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 1);
    EXPECT_EQ(ActedInNextStep({players[1], players[2]}), (std::vector<bool>{false, true}));
}

TEST_F(BattleDriveTest, RemovingTheUnitAtTheIndexOrAfterLeavesIt) {
    StepPhysics(1);  // next up: player 1
    players[2]->DieImmedietly();
    EXPECT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 1);
    players[1]->DieImmedietly();
    EXPECT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 1);
    // Past the end of the shrunken list: the next step starts over at 0.
    EXPECT_EQ(ActedInNextStep({players[0]}), (std::vector<bool>{true}));
    EXPECT_EQ(ActedInNextStep({players[0]}), (std::vector<bool>{true})) << "a lone unit acts every step";
}

TEST_F(BattleDriveTest, EveryPhysicsStepOfAFrameDrivesTheArmies) {
    StepFrames(1, 0.04f);  // two physics steps
    EXPECT_EQ(battle->PhysicsSteps(), 2);
    // Both advanced twice; the enemies' index wraps at the start of the next step.
    EXPECT_EQ(battle->Drive().EnemyArmyUpdateIndex(), 2);
    EXPECT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 2);
}

TEST_F(BattleDriveTest, TheBattleEndsOnceAndThePlayerWinsExactlyWhenTheEnemyArmyIsEmpty) {
    battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_FALSE(battle->LastOutcome()->playerWon);
    battle->EndBattle(false, InstantWinType::PLAYER_WIN);  // ignored: the battle is over
    EXPECT_FALSE(battle->LastOutcome()->playerWon);
    EXPECT_EQ(battle->CallCount("EndBattle lost"), 1);
    EXPECT_EQ(missions->CallCount("Save"), 2);  // the missions are saved on every call
}

TEST_F(BattleDriveTest, WhenTheLastUnitsOfBothSidesFallTogetherTheBattleStillEnds) {
    for (Unit* unit : players) unit->DieImmedietly();
    for (Unit* unit : enemies) unit->DieImmedietly();
    StepPhysics();
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_TRUE(battle->LastOutcome()->playerWon);  // the enemy army is empty
    EXPECT_FALSE(battle->BattleInProgress());
}

TEST_F(BattleDriveTest, GivingUpKillsThePlayersUnitsAndLoses) {
    battle->GiveUp();
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_FALSE(battle->LastOutcome()->playerWon);
    EXPECT_TRUE(battle->LastOutcome()->surrender);
    for (Unit* unit : players) EXPECT_TRUE(unit->Dead);
}

}  // namespace
