#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/navigation/NavAgent.h"
#include "game/units/EnemySweep.h"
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

// The search reads enemies at the root of the scene directly and passes over ones that cannot be nearer;
// its answer must stay that of a plain scan in army order.
TEST_F(UnitTargetingTest, FindTargetTakesTheFirstOfEqualEnemiesAndReadsEveryKindOfPosition) {
    struct Case {
        std::string name;
        engine::Vector3 first, second, third;
        int expected;  // index of the spawned enemy
    };
    for (const Case& c : {Case{"equal distances: the first in the army", {0, 0, 5}, {3, 0, 4}, {0, 0, 9}, 0},
                          Case{"equal distances after a farther one", {0, 0, 9}, {0, 0, 5}, {4, 0, 3}, 1},
                          Case{"the nearest last", {0, 0, 9}, {0, 0, 7}, {0, 0, 6}, 2},
                          // The squares differ by one step, the distances round to the same value.
                          Case{"equal distances of unequal squares", {0.00138106f, 0, 5}, {0, 0, 5}, {0, 0, 9}, 0}}) {
        SCOPED_TRACE(c.name);
        battle->EraseArmies();
        Unit& seeker = Spawn({.id = 1, .type = UnitTypes::Ranged}, true, {0, 0, 0});
        const Unit* enemies[] = {&Spawn({.id = 2}, false, c.first), &Spawn({.id = 3}, false, c.second),
                                 &Spawn({.id = 4}, false, c.third)};
        EXPECT_EQ(seeker.FindTarget(), enemies[c.expected]);
    }
    const engine::Vector3 offAxis{0.00138106f, 0, 5};
    EXPECT_NE(offAxis.SqrMagnitude(), 25.0f);
    EXPECT_EQ(engine::Vector3::Distance({}, offAxis), 5.0f);

    // An enemy placed under a moved parent is read where it stands in the world.
    battle->EraseArmies();
    Unit& seeker = Spawn({.id = 1, .type = UnitTypes::Ranged}, true, {0, 0, 0});
    Spawn({.id = 2}, false, {0, 0, 6});
    Unit& carried = Spawn({.id = 3}, false, {0, 0, 20});
    engine::GameObject* carrier = world.CreateGameObject("Carrier");
    carrier->GetTransform().localPosition = {0, 0, -16};
    carried.GetTransform().SetParent(&carrier->GetTransform(), false);
    EXPECT_EQ(seeker.FindTarget(), &carried);

    // A NaN position leaves the order without a strict best: the search still answers one of the enemies.
    carried.GetTransform().SetParent(nullptr, false);
    carried.GetTransform().localPosition = {std::nanf(""), 0, 0};
    const Unit* found = seeker.FindTarget();
    EXPECT_NE(found, nullptr);
}

// A long army is passed over several enemies at a time; the answer must stay that of a plain scan: the
// nearest in any place of such a run or after the last one, the first of two equal ones in different runs,
// and an enemy under a parent read where it stands in the world.
TEST_F(UnitTargetingTest, ALongArmyIsSearchedAsAPlainScanWouldSearchIt) {
    struct Case {
        std::string name;
        int nearest;
        int alsoNearest;  // -1: none
        bool carried;     // the nearest stands under a moved parent
        int expected;
    };
    constexpr int count = 11;
    for (const Case& c : {Case{"the first", 0, -1, false, 0}, Case{"second of a run", 5, -1, false, 5},
                          Case{"last of a run", 7, -1, false, 7}, Case{"after the last run", 10, -1, false, 10},
                          Case{"equal ones in two runs", 2, 6, false, 2}, Case{"equal ones, the later first", 9, 3, false, 3},
                          Case{"under a parent", 5, -1, true, 5}}) {
        SCOPED_TRACE(c.name);
        battle->EraseArmies();
        Unit& seeker = Spawn({.id = 1, .type = UnitTypes::Ranged}, true, {0, 0, 0});
        std::vector<Unit*> enemies;
        for (int i = 0; i < count; ++i) {
            engine::Vector3 at{static_cast<float>(i) * 0.5f - 2.5f, 0, 8.0f + static_cast<float>(i % 3)};
            if (i == c.nearest) at = {0, 0, 4};
            if (i == c.alsoNearest) at = {0, 0, -4};
            enemies.push_back(&Spawn({.id = 2 + i}, false, at));
        }
        if (c.carried) {
            engine::GameObject* carrier = world.CreateGameObject("Carrier");
            carrier->GetTransform().localPosition = {0, 0, -12};
            Unit& carried = *enemies[static_cast<std::size_t>(c.nearest)];
            carried.GetTransform().SetParent(&carrier->GetTransform(), false);
            carried.GetTransform().localPosition = {0, 0, 9};
        }
        EXPECT_EQ(seeker.FindTarget(), enemies[static_cast<std::size_t>(c.expected)]);
    }
}

// The nearest enemy of all may be of a lower rank (not targetable, or flying for a melee seeker): then the
// first enemy of the best rank wins, also when it stands exactly as near further down a long army.
TEST_F(UnitTargetingTest, ALongArmyGivesTheNearestOfTheBestRankWhenTheNearestOfAllIsOfALowerRank) {
    struct Case {
        std::string name;
        UnitTypes seeker;
        bool nearestFlies;  // otherwise it is not targetable
        bool asNear;        // the best-ranked one stands at the same distance, not farther
        int expected;
    };
    constexpr int count = 13;
    constexpr int nearest = 2;
    constexpr int bestRanked = 9;
    for (const Case& c : {Case{"untargetable, one as near later", UnitTypes::Ranged, false, true, bestRanked},
                          Case{"untargetable, the rest farther", UnitTypes::Ranged, false, false, bestRanked},
                          Case{"a flyer for a melee seeker, one as near later", UnitTypes::Meelee, true, true, bestRanked},
                          Case{"a flyer for a ranged seeker", UnitTypes::Ranged, true, true, nearest}}) {
        SCOPED_TRACE(c.name);
        battle->EraseArmies();
        Unit& seeker = Spawn({.id = 1, .type = c.seeker}, true, {0, 0, 0});
        std::vector<Unit*> enemies;
        for (int i = 0; i < count; ++i) {
            engine::Vector3 at{static_cast<float>(i) * 0.5f - 3.0f, 0, 9.0f + static_cast<float>(i % 4)};
            if (i == nearest) at = {0, 0, 4};
            if (i == bestRanked) at = c.asNear ? engine::Vector3{4, 0, 0} : engine::Vector3{0, 0, 6};
            const UnitTypes type = i == nearest && c.nearestFlies ? UnitTypes::Flying : UnitTypes::Meelee;
            enemies.push_back(&Spawn({.id = 2 + i, .type = type}, false, at));
        }
        if (!c.nearestFlies) enemies[nearest]->SetTargetable(false);
        EXPECT_EQ(seeker.FindTarget(), enemies[static_cast<std::size_t>(c.expected)]);
    }
}

#if defined(__SSE2__)
// The four-wide squared distances against Vector3::SqrMagnitude of `own - position`, bit for bit: values
// whose differences round, a negative zero, a difference of zero, and huge and tiny ones.
TEST_F(UnitTargetingTest, FourEnemiesAtATimeHaveTheSquaredDistancesOfOneAtATime) {
    const engine::Vector3 own{0.1f, -0.0f, 16777216.0f};
    const std::vector<engine::Vector3> places{{0.3f, 0.0f, 16777218.0f}, {-1e-30f, 1e20f, -3.7f},
                                              {0.1f, -0.0f, 16777216.0f}, {1234.567f, -0.2f, 1e-7f},
                                              {-7.25f, 3.3333333f, 16777217.0f}, {1e19f, -1e19f, 2e19f},
                                              {0.0f, 0.0f, 0.0f}, {-0.1f, 0.0f, -16777216.0f}};
    std::vector<Unit*> enemies;
    for (std::size_t i = 0; i < places.size(); ++i) {
        enemies.push_back(&Spawn({.id = 2 + static_cast<int>(i)}, false, {}));
        ASSERT_EQ(enemies.back()->GetGameObject().Parent(), nullptr);
        enemies.back()->GetTransform().localPosition = places[i];
    }
    for (std::size_t first = 0; first + 4 <= enemies.size(); first += 4) {
        __m128 squared;
        ASSERT_TRUE(unit_sweep::SquaredDistancesOfFour(_mm_set1_ps(own.x), _mm_set1_ps(own.y), _mm_set1_ps(own.z),
                                                       enemies.data() + first, squared));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, squared);
        for (std::size_t lane = 0; lane < 4; ++lane) {
            SCOPED_TRACE(first + lane);
            const float expected = (own - places[first + lane]).SqrMagnitude();
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[lane]), std::bit_cast<std::uint32_t>(expected));
        }
    }
    // One of the four under a parent: nothing is worked out.
    engine::GameObject* carrier = world.CreateGameObject("Carrier");
    enemies[2]->GetTransform().SetParent(&carrier->GetTransform(), false);
    __m128 squared;
    EXPECT_FALSE(unit_sweep::SquaredDistancesOfFour(_mm_set1_ps(own.x), _mm_set1_ps(own.y), _mm_set1_ps(own.z),
                                                    enemies.data(), squared));
}
#endif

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

// Over a long army: the first in army order that is targetable and in reach, not the nearest; none when
// every enemy in reach is untargetable.
TEST_F(UnitTargetingTest, CycledActOverALongArmyTakesTheFirstTargetableEnemyInReach) {
    Unit& player = Spawn({.attackRange = 1.0f}, true, {0, 0, 0});
    std::vector<Unit*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(&Spawn({}, false, {static_cast<float>(i), 0, 6}));
    enemies.push_back(&Spawn({}, false, {1.5f, 0, 0}));
    enemies.push_back(&Spawn({}, false, {0, 0, 1.9f}));
    enemies.push_back(&Spawn({}, false, {0, 0, 1.0f}));
    for (int i = 0; i < 3; ++i) enemies.push_back(&Spawn({}, false, {static_cast<float>(i), 0, -7}));
    battle->StartBattle();
    enemies[5]->SetTargetable(false);
    player.SetTargetAnimal(nullptr);
    player.CheckIfAnyEnemyIsInRange();
    EXPECT_EQ(player.TargetAnimal(), enemies[6]);

    enemies[6]->SetTargetable(false);
    enemies[7]->SetTargetable(false);
    player.SetTargetAnimal(nullptr);
    player.CheckIfAnyEnemyIsInRange();
    EXPECT_EQ(player.TargetAnimal(), nullptr);
}

// The animator's speed is the mean of the last five speed samples; it follows samples that stop changing,
// and an average set from outside is worked out again at the next step.
TEST_F(UnitTargetingTest, TheAverageSpeedFollowsTheLastFiveSamples) {
    Unit& player = Spawn({.moveSpeed = 4.0f}, true, {0, 0, -4});
    Spawn({}, false, {0, 0, 8});
    battle->StartBattle();
    StepPhysics(10);
    EXPECT_GT(player.averageSpeed, 0.0f);

    player.moveSpeed = 0.0f;  // every sample is 0 from now on
    StepPhysics(4);
    EXPECT_GT(player.averageSpeed, 0.0f);
    StepPhysics(1);
    EXPECT_EQ(player.averageSpeed, 0.0f);
    StepPhysics(3);
    EXPECT_EQ(player.averageSpeed, 0.0f);

    player.averageSpeed = 0.7f;
    StepPhysics(1);
    EXPECT_EQ(player.averageSpeed, 0.0f);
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
