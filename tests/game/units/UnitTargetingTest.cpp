#include <gtest/gtest.h>

#include <string>

#include "engine/core/navigation/NavAgent.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;
using testing_support::UnitRecipe;

class UnitTargetingTest : public UnitFixture {};

TEST_F(UnitTargetingTest, FindTargetPreferences) {
    struct Case {
        std::string name;
        UnitTypes seeker;
        bool cutscene;
        bool nearTargetable;
        const char* expected;  // "near" (the nearer, flying enemy) or "far" (the ground one)
    };
    for (const Case& c : {Case{"melee prefers ground", UnitTypes::Meelee, false, true, "far"},
                          Case{"ranged takes nearest", UnitTypes::Ranged, false, true, "near"},
                          Case{"flying takes nearest", UnitTypes::Flying, false, true, "near"},
                          Case{"melee in cutscene takes nearest", UnitTypes::Meelee, true, true, "near"},
                          Case{"targetable beats nearer untargetable", UnitTypes::Ranged, false, false, "far"}}) {
        SCOPED_TRACE(c.name);
        ftue->SetInFTUECutscene(c.cutscene);
        battle->EraseArmies();
        Unit& seeker = Spawn({.id = 1, .type = c.seeker}, true, {0, 0, 0});
        Unit& nearFlyer = Spawn({.id = 2, .type = UnitTypes::Flying}, false, {0, 0, 4});
        Unit& farGround = Spawn({.id = 3, .type = UnitTypes::Meelee}, false, {0, 0, 8});
        nearFlyer.SetTargetable(c.nearTargetable);
        const Unit* found = seeker.FindTarget();
        EXPECT_EQ(found, std::string(c.expected) == "near" ? &nearFlyer : &farGround);
    }
}

TEST_F(UnitTargetingTest, FindTargetSkipsAnUnreachableBestEnemy) {
    Unit& seeker = Spawn({.id = 1, .type = UnitTypes::Ranged}, true, {0, 0, 0});
    Spawn({.id = 2}, false, {0, 0, 10});
    Unit& nearest = Spawn({.id = 3}, false, {0, 0, 5});
    // Off the walkable area: nothing of the area lies within the two radii of it.
    nearest.agent->SetEnabled(false);
    nearest.GetTransform().SetPosition({0, 0, 30});
    Unit& reachable = Spawn({.id = 4}, false, {0, 0, 7});
    EXPECT_EQ(seeker.FindTarget(), &reachable);
}

TEST_F(UnitTargetingTest, AnInRangeEnemyIsKeptAsTheBaselineAndReturnedAfterThePasses) {
    Unit& seeker = Spawn({.id = 1, .type = UnitTypes::Ranged, .attackRange = 3.0f}, true, {0, 0, 0});
    Unit& close = Spawn({.id = 2}, false, {0, 0, 2});
    for (int i = 0; i < 6; ++i) Spawn({.id = 3 + i}, false, {static_cast<float>(i) - 3.0f, 0, 12});
    EXPECT_EQ(seeker.FindTarget(), &close);
}

TEST_F(UnitTargetingTest, ALostTargetIsReplacedAtTheNextStepAndNoTargetEndsTheBattle) {
    Unit& player = Spawn({}, true, {0, 0, 0});
    Unit& first = Spawn({}, false, {0, 0, 8});
    Unit& second = Spawn({}, false, {3, 0, 8});
    battle->StartBattle();
    StepPhysics();
    EXPECT_EQ(player.TargetAnimal(), &first);

    first.SetTargetable(false);
    StepPhysics();
    EXPECT_EQ(player.TargetAnimal(), &second);

    second.DieImmedietly();
    first.DieImmedietly();
    StepPhysics();
    EXPECT_EQ(player.TargetAnimal(), nullptr);
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_TRUE(battle->LastOutcome()->playerWon);
    EXPECT_TRUE(battle->EndOfRoundRunning());
    EXPECT_EQ(player.currentState, AnimalStates::Idle);
}

TEST_F(UnitTargetingTest, TheEnemySideNeverTargetsTotems) {
    Spawn({.id = 1, .type = UnitTypes::Totem, .moveSpeed = 0.0f}, true, {0, 0, 0});
    Unit& enemy = Spawn({.id = 2}, false, {0, 0, 8});
    EXPECT_EQ(enemy.FindTarget(), nullptr);
    battle->StartBattle();
    StepPhysics();
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_FALSE(battle->LastOutcome()->playerWon);
}

TEST_F(UnitTargetingTest, CycledActTakesTheFirstTargetableEnemyInReach) {
    Unit& player = Spawn({.attackRange = 1.0f}, true, {0, 0, 0});
    Spawn({}, false, {0, 0, 1.5f});
    Unit& inReach = Spawn({}, false, {1.5f, 0, 0});
    battle->StartBattle();
    player.SetTargetAnimal(nullptr);
    battle->Drive().GetEnemies(true).front()->SetTargetable(false);
    player.CheckIfAnyEnemyIsInRange();
    EXPECT_EQ(player.TargetAnimal(), &inReach);
}

TEST_F(UnitTargetingTest, MovingUnitsWalkTowardsTheirTargetAndStartAttackingInRange) {
    Unit& player = Spawn({.moveSpeed = 4.0f}, true, {0, 0, -4});
    Unit& enemy = Spawn({.moveSpeed = 0.0f}, false, {0, 0, 4});
    battle->StartBattle();
    EXPECT_EQ(player.currentState, AnimalStates::Moving);
    RunSeconds(3.0f);
    EXPECT_EQ(player.currentState, AnimalStates::Attacking);
    EXPECT_LE(engine::Vector3::Distance(player.Position(), enemy.Position()), player.targetAttackRange);
    EXPECT_TRUE(player.agent->isStopped);  // attacking pauses the agent
}

TEST_F(UnitTargetingTest, AnAttackerWhoseTargetStepsAwayGoesBackToMovingOnlyWhenItsTimerHasRunOut) {
    Unit& player = Spawn({.attackSpeed = 1.0f}, true, {0, 0, 0});
    Unit& enemy = Spawn({.moveSpeed = 0.0f}, false, {0, 0, 1.2f});
    battle->StartBattle();
    StepPhysics();
    ASSERT_EQ(player.currentState, AnimalStates::Attacking);
    player.attackTimer = 0.5f;
    enemy.agent->SetEnabled(false);
    enemy.GetTransform().SetPosition({0, 0, 1.2f + player.targetAttackRange});
    StepPhysics(20);  // 0.4 s: the timer still runs
    EXPECT_EQ(player.currentState, AnimalStates::Attacking);
    StepPhysics(6);
    EXPECT_EQ(player.currentState, AnimalStates::Moving);
}

TEST_F(UnitTargetingTest, MoveAimsThreeQuartersOfTheWayToTheTarget) {
    Unit& player = Spawn({.radius = 0.5f}, true, {0, 0, 0});
    Spawn({}, false, {0, 0, 12});
    battle->StartBattle();
    player.targetPosition = {0, 0, 12};
    player.agent->ResetPath();
    player.Move();
    StepPhysics();
    EXPECT_NEAR(player.agent->Destination().z, 9.0f, 0.3f);
}

}  // namespace
