/*
 * Checks how a unit is thrown back and stunned: when a hit takes hold, how long it lasts and what
 * it leaves behind. A test puts a unit into a state through KnockBack, Stun or StunWithDelay,
 * steps physics until that state ends, then reads the state, the position or the nav agent. A
 * physics step is 0.02 s, so durations are checked as step counts. The battle is started before a
 * test acts, and a unit that recovers is expected back in Moving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/navigation/NavAgent.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

// A battle of one player unit far from one enemy, so that neither reaches the other during a test.
class UnitKnockbackStunTest : public UnitFixture {
protected:
    Unit* player = nullptr;
    Unit* enemy = nullptr;

    void SetUp() override {
        UnitFixture::SetUp();
        // The two start 20 apart. At 0.5 a second the player covers 10 in the 20 s that 1000 steps
        // take, so it stays out of reach.
        player = &Spawn({.id = 1, .moveSpeed = 0.5f}, true, {0, 0, -10});
        enemy = &Spawn({.id = 2, .moveSpeed = 0.0f}, false, {0, 0, 10});
        battle->StartBattle();
        StepPhysics();
    }

    // Physics steps until the unit leaves the state (at most `limit`); the number taken.
    int StepsIn(const Unit& unit, AnimalStates state, int limit = 1000) {
        // A unit that is not in the state gives 0 and one that never leaves it gives `limit`, so
        // callers check the state afterwards as well.
        int steps = 0;
        while (unit.currentState == state && steps < limit) {
            StepPhysics();
            ++steps;
        }
        return steps;
    }
};

TEST_F(UnitKnockbackStunTest, AKnockbackTravelsItsDistanceAndEnds) {
    const engine::Vector3 before = player->Position();
    player->KnockBack({1, 0, 0}, 2.0f, 5.0f);
    EXPECT_EQ(player->currentState, AnimalStates::GettingKnockedBack);
    const int steps = StepsIn(*player, AnimalStates::GettingKnockedBack);
    EXPECT_EQ(player->currentState, AnimalStates::Moving);
    // 2 / 5 = 0.4 s is 20 steps; the bounds leave room for the curve to stretch or shorten that.
    EXPECT_GT(steps, 15);  // 0.4 s at the nominal speed, shaped by the curve
    EXPECT_LT(steps, 40);
    EXPECT_NEAR(player->Position().x - before.x, 2.0f, 0.3f);
    EXPECT_EQ(player->knockbackImmunity, 0.0f);  // counts again from the end of the knockback
}

TEST_F(UnitKnockbackStunTest, KnockbacksThatWouldNeverArriveStillEnd) {
    struct Case {
        std::string name;
        float distance;
        float speed;
    };
    // Distance / speed comes to 0, infinity and -0.2 s here, so none of the three has an ordinary
    // travel time.
    for (const Case& c : {Case{"no distance", 0.0f, 5.0f}, Case{"no speed", 2.0f, 0.0f},
                          Case{"negative distance", -1.0f, 5.0f}}) {
        SCOPED_TRACE(c.name);
        player->KnockBack({1, 0, 0}, c.distance, c.speed);
        ASSERT_EQ(player->currentState, AnimalStates::GettingKnockedBack);
        // The limit of 200 steps, 4 s, turns an endless knockback into a failed state check.
        StepsIn(*player, AnimalStates::GettingKnockedBack, 200);
        EXPECT_EQ(player->currentState, AnimalStates::Moving);
    }
}

TEST_F(UnitKnockbackStunTest, AKnockbackOnACurveWorthNothingEndsWithinItsTime) {
    WeightInfo row = WeightHandler::FallbackRow(UnitWeights::Middle);
    // A curve that is 0 throughout moves the unit nowhere, so covering the distance cannot end
    // this knockback; the time has to.
    row.knockbackCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    row.knockbackTime = 0.5f;
    WeightHandler::Rows rows{WeightHandler::FallbackRow(UnitWeights::Light), row,
                             WeightHandler::FallbackRow(UnitWeights::Heavy)};
    environment->weightHandler = std::make_shared<WeightHandler>(rows);
    player->KnockBack({1, 0, 0}, 2.0f, 4.0f);
    const int steps = StepsIn(*player, AnimalStates::GettingKnockedBack, 500);
    EXPECT_EQ(player->currentState, AnimalStates::Moving);
    EXPECT_LE(steps, 26);  // distance / speed = 0.5 s
}

TEST_F(UnitKnockbackStunTest, KnockbacksThatDoNotTakeHold) {
    // Immunity counts up towards its length: at 0.5 of 1.0 the knockback is still refused.
    player->knockbackImmunityLength = 1.0f;
    player->knockbackImmunity = 0.5f;
    player->KnockBack({1, 0, 0}, 2.0f, 5.0f);
    EXPECT_EQ(player->currentState, AnimalStates::Moving) << "inside the immunity time";

    // The immunity has now run its full length, so the special alone must hold the knockback off.
    player->knockbackImmunity = 1.0f;
    player->SetCurrentState(AnimalStates::UsingSpecial);
    player->KnockBack({1, 0, 0}, 2.0f, 5.0f);
    EXPECT_EQ(player->currentState, AnimalStates::UsingSpecial) << "during a special";
    player->SetCurrentState(AnimalStates::Moving);

    // Spawned after StartBattle, so it is activated by hand. One state check covers both the
    // knockback and the stun.
    Unit& boss = Spawn({.id = 3}, false, {5, 0, 10}, 1, true);
    boss.Activate();
    boss.KnockBack({1, 0, 0}, 2.0f, 5.0f);
    boss.Stun(1.0f);
    EXPECT_EQ(boss.currentState, AnimalStates::Moving) << "a boss";
}

TEST_F(UnitKnockbackStunTest, AKnockbackOnAHeightCurveIsNotReplacedAndLandsWhereItStarted) {
    // The height rises from 0 to 1 at the halfway key and falls back to 0 at the end.
    const engine::AnimationCurve arc({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
    const float startHeight = player->Position().y;
    player->KnockBack({0, 0, 1}, 2.0f, 5.0f, arc);
    StepPhysics(5);
    EXPECT_GT(player->Position().y, startHeight);
    player->KnockBack({1, 0, 0}, 5.0f, 5.0f);
    // The state would read the same if the second knockback had replaced the first, so the
    // direction tells them apart.
    EXPECT_EQ(player->currentKnockbackTargetDirection, (engine::Vector3{0, 0, 1}));
    StepsIn(*player, AnimalStates::GettingKnockedBack);
    EXPECT_EQ(player->Position().y, startHeight);
}

TEST_F(UnitKnockbackStunTest, AStunLastsItsTimeAndIsNotInterruptedByAnother) {
    player->Stun(0.5f);
    ASSERT_EQ(player->currentState, AnimalStates::Stunned);
    EXPECT_FALSE(player->agent->updatePosition);
    StepPhysics(10);
    player->Stun(5.0f);  // a stun never interrupts a running stun
    EXPECT_EQ(player->currentStunLength, 0.5f);
    const int steps = StepsIn(*player, AnimalStates::Stunned);
    EXPECT_EQ(player->currentState, AnimalStates::Moving);
    // Ten steps ran before the second stun was tried. 0.5 s is 25 steps, and the one that ends the
    // stun makes 26.
    EXPECT_NEAR(10 + steps, 26, 1);  // the timer reaches 0.5 s, then the next step ends it
    EXPECT_TRUE(player->agent->updatePosition);
}

TEST_F(UnitKnockbackStunTest, AStunInsideItsImmunityTimeOrDuringASpecialChangesNothing) {
    player->stunImmunityLength = 2.0f;
    player->stunImmunity = 1.0f;
    player->Stun(1.0f);
    EXPECT_EQ(player->currentState, AnimalStates::Moving);
    player->stunImmunity = 2.0f;
    player->SetCurrentState(AnimalStates::UsingSpecial);
    player->Stun(1.0f);
    EXPECT_EQ(player->currentState, AnimalStates::UsingSpecial);
}

TEST_F(UnitKnockbackStunTest, AStunnedUnitsAgentIsWarpedBackToWhereTheBodyEndedUp) {
    player->Stun(0.1f);
    // Without the warp the agent would still stand near x = 0 when it takes over the body's
    // position again.
    player->GetTransform().SetPosition({3, 0, -9});  // pushed while the agent leaves the body be
    StepsIn(*player, AnimalStates::Stunned);
    StepPhysics();
    EXPECT_NEAR(player->agent->NextPosition().x, 3.0f, 0.2f);
}

TEST_F(UnitKnockbackStunTest, AStunWithADelayTakesHoldWhenItsTimeIsUp) {
    player->StunWithDelay(1.0f, 0.1f);
    // Four steps are 0.08 s of the 0.1 s delay; two more make 0.12 s.
    StepPhysics(4);
    EXPECT_EQ(player->currentState, AnimalStates::Moving);
    StepPhysics(2);
    EXPECT_EQ(player->currentState, AnimalStates::Stunned);
}

TEST_F(UnitKnockbackStunTest, StunLevelsReadTheirSecondsFromTheTuningTable) {
    EXPECT_EQ(StunSeconds(StunLevels::Light), 0.5f);
    EXPECT_EQ(StunSeconds(StunLevels::Heavy), 2.0f);
    // This table has no row for stun times, so the level reads as 0 s and an error is logged.
    Variables::ReadFromString("AttackSpeedVariance\t0,0\n");
    EXPECT_EQ(StunSeconds(StunLevels::Moderate), 0.0f);
    EXPECT_FALSE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
