/*
 * Checks the Egyptian assassin's burrow, which sinks the body, waits out of reach, picks a spot
 * behind the enemy army and comes up there. Control passes through the sub-states Digging, Waiting
 * and Emerging while the unit's main state is UsingSpecial, and ends in Moving. Burrowers share
 * the static list Unit::diggingAnimals, which keeps their spots apart, so a unit has to leave it
 * however its burrow ends. Some tests let a battle start the perk, and others call UseSpecial(),
 * StartWaiting() or ChooseEmergingPoint() directly to test one step alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/perks/Unit_EgyptianAssassin.h"
#include "tests/game/units/perks/UnitTypeFixture.h"

namespace {

using testing_support::UnitRecipe;
using testing_support::UnitTypeFixture;

class BurrowingTest : public UnitTypeFixture {
protected:
    // Spawns an assassin with fixed timings, so that tests don't depend on the unit files. The
    // values are written after the spawn and therefore have to be in place before the burrow
    // begins, which holds as no frame is stepped here.
    Unit_EgyptianAssassin& Assassin(int id, bool isPlayer, engine::Vector3 at, bool boss = false) {
        auto& assassin = SpawnAs<Unit_EgyptianAssassin>(Animals::EgyptianAssassin, {.id = id}, isPlayer, at, 1, boss);
        assassin.burrowTime = 0.4f;
        assassin.waitTime = 0.4f;
        assassin.emergeTime = 0.4f;
        assassin.distanceBehindEnemy = 2.5f;
        return assassin;
    }
    // Compares through Get(), since the list holds handles and not plain pointers.
    static bool Listed(const Unit& unit) {
        for (const auto& handle : *Unit::diggingAnimals) {
            if (handle.Get() == &unit) return true;
        }
        return false;
    }
    // The body has its own transform below the unit. Sinking moves the body alone, which is why
    // tests read heights here and the place on the field from Position().
    static engine::Transform& Body(const Unit& unit) { return unit.MeshContainer()->GetGameObject().GetTransform(); }
    // Steps until the unit is in the sub-state (or the frames run out).
    void StepUntil(const Unit_EgyptianAssassin& assassin, Unit_EgyptianAssassin::FoxSpecialState state, int frames) {
        // The sub-state counts only while the main state is UsingSpecial, so both are compared.
        // The loop may also end because the frames ran out, so callers assert the state
        // afterwards.
        for (int i = 0; i < frames && !(assassin.currentState == AnimalStates::UsingSpecial &&
                                         assassin.currentSpecialState == state);
             ++i) {
            StepPhysics();
        }
    }
    // Empties the field between the cases of one test. Units are deactivated before the armies are
    // erased, because they are found through the army lists and because deactivation takes a
    // burrower off the shared digging list.
    void ClearField() {
        for (Unit* unit : battle->GetFriendlies(true)) unit->GetGameObject().SetActive(false);
        for (Unit* unit : battle->GetFriendlies(false)) unit->GetGameObject().SetActive(false);
        battle->EraseArmies();
    }
};

TEST_F(BurrowingTest, TheUnitFilesPerkValuesReachTheClass) {
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->LoadCatalogue();
    const UnitData* entry = catalogue->FindAnimal(engine::ToUnderlying(Animals::EgyptianAssassin));
    ASSERT_NE(entry, nullptr);
    // The cast fails with null if the factory gave the kind any other class, and the perk values
    // would then have nowhere to go.
    auto* assassin =
        dynamic_cast<Unit_EgyptianAssassin*>(factory->BuildSquad(world, *entry, {0, 0, 0}).GetAnimalScript());
    ASSERT_NE(assassin, nullptr);
    EXPECT_GT(assassin->burrowTime, 0.0f);
    EXPECT_GT(assassin->waitTime, 0.0f);
    EXPECT_GT(assassin->distanceBehindEnemy, 0.0f);
    // The body comes up from where sinking left it.
    EXPECT_FLOAT_EQ(assassin->emergeCurve.Evaluate(0.0f), assassin->digDepth);
    // The curve ends at zero, so the body finishes level with its unit and no offset is left over.
    EXPECT_FLOAT_EQ(assassin->emergeCurve.Evaluate(1.0f), 0.0f);
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST_F(BurrowingTest, AnAssassinSinksWaitsOutOfReachAndComesUpBehindTheEnemyArmy) {
    auto& assassin = Assassin(1, true, {0, 0, -6});
    assassin.perkAudio = "Perk_Burrow";
    assassin.perkSecondaryAudio = "Perk_Emerge";
    Unit& enemy = SpawnPlain(Still(2), false, {2, 0, 6});
    // Taken before the battle starts, while the enemy is where it was placed. The point has the
    // enemy's x of 2, and its z is the enemy's 6 plus its half depth plus the 2.5 of
    // distanceBehindEnemy.
    const engine::Vector3 behind = battle->GetPointBehindEnemyArmy(true, assassin.distanceBehindEnemy);
    EXPECT_EQ(behind, (engine::Vector3{2, 0, 6 + enemy.AnimalExtents().z + 2.5f}));
    battle->StartBattle();
    StepUntil(assassin, Unit_EgyptianAssassin::FoxSpecialState::Digging, 20);
    ASSERT_EQ(assassin.currentState, AnimalStates::UsingSpecial);
    EXPECT_LE(engine::Time::TimeSinceStart(), 0.34f);
    EXPECT_FALSE(assassin.Targetable());
    EXPECT_TRUE(Listed(assassin));
    EXPECT_TRUE(assassin.enterFX->ActiveSelf());
    EXPECT_TRUE(assassin.AnimalAnimator()->GetBool(Unit::ChargingHash));
    // The agent no longer moves the unit while it is underground, which holds it at burrowedAt
    // until it comes up.
    EXPECT_FALSE(assassin.Agent()->updatePosition);
    EXPECT_EQ(PlayCount("Perk_Burrow"), 1);
    const engine::Vector3 burrowedAt = assassin.Position();

    float lastHeight = Body(assassin).Position().y;
    // The body may pause but never rise while digging, and the last height read has to be exactly
    // digDepth.
    while (assassin.currentSpecialState == Unit_EgyptianAssassin::FoxSpecialState::Digging) {
        StepPhysics();
        ASSERT_LE(Body(assassin).Position().y, lastHeight);
        lastHeight = Body(assassin).Position().y;
    }
    ASSERT_EQ(assassin.currentSpecialState, Unit_EgyptianAssassin::FoxSpecialState::Waiting);
    EXPECT_FLOAT_EQ(lastHeight, assassin.digDepth);
    // The spot is already chosen when waiting starts. Only the target has moved so far, as the
    // unit's own position is still burrowedAt below.
    EXPECT_FLOAT_EQ(assassin.TargetPos().x, behind.x);
    EXPECT_FLOAT_EQ(assassin.TargetPos().z, behind.z);
    EXPECT_FLOAT_EQ(assassin.TargetPos().y, assassin.digDepth);
    // Damage dealt underground has to be ignored completely, so health stays at its maximum.
    assassin.Damage(50.0f, &enemy, UnitTypes::Meelee);
    EXPECT_EQ(assassin.health, assassin.maxHealth);
    EXPECT_EQ(assassin.Position(), burrowedAt);

    StepUntil(assassin, Unit_EgyptianAssassin::FoxSpecialState::Emerging, 30);
    ASSERT_EQ(assassin.currentSpecialState, Unit_EgyptianAssassin::FoxSpecialState::Emerging);
    // The unit jumps to its spot when it starts to emerge, so it is never seen crossing the enemy
    // army.
    EXPECT_FLOAT_EQ(assassin.Position().x, behind.x);
    EXPECT_FLOAT_EQ(assassin.Position().z, behind.z);
    EXPECT_TRUE(assassin.exitFX->ActiveSelf());
    EXPECT_FALSE(assassin.AnimalAnimator()->GetBool(Unit::ChargingHash));
    EXPECT_EQ(PlayCount("Perk_Emerge"), 1);

    // Emerging is over when the main state leaves UsingSpecial. The limit of 30 frames stops the
    // loop if that never happens, and the next check then fails.
    for (int i = 0; i < 30 && assassin.currentState == AnimalStates::UsingSpecial; ++i) StepPhysics();
    EXPECT_EQ(assassin.currentState, AnimalStates::Moving);
    EXPECT_TRUE(assassin.Targetable());
    EXPECT_FALSE(Listed(assassin));
    EXPECT_FALSE(assassin.enterFX->ActiveSelf());
    EXPECT_TRUE(assassin.Agent()->updatePosition);
    // Any offset left on the body would draw the unit away from where it really stands.
    EXPECT_EQ(Body(assassin).localPosition, engine::Vector3::Zero());
    EXPECT_EQ(assassin.TargetAnimal(), &enemy);
    // Two more seconds give a second burrow the time to show itself, if there were one.
    RunSeconds(2.0f);
    EXPECT_EQ(TriggeredPerks(), 1);  // one burrow per activation
}

TEST_F(BurrowingTest, ABurrowerTakesASpotClearOfTheSpotsOfTheOthers) {
    // With enemies at x -1 and 1 the middle is 0. A burrower there clashes, and the shift to 1.1
    // passes the right edge at 1, so the spot wraps to -1. If that is taken too, the spot stays at
    // x -1 and moves 1 further from the army in z. With enemies at -5 and 5 the shift to 1.1 still
    // fits and is kept.
    struct Case {
        std::string name;
        std::vector<float> enemyXs;
        std::vector<engine::Vector3> takenOffsets;  // other burrowers' spots, from the point behind the army
        engine::Vector3 expected;                   // the spot, from the point behind the army
    };
    // Radii of 0.5: two burrowers clash closer than 1; a shift is 1 + 0.1.
    const std::vector<Case> cases{
        {"no one near", {-5, 5}, {{3, 0, 0}}, {0, 0, 0}},
        {"the same spot taken", {-5, 5}, {{0, 0, 0}}, {1.1f, 0, 0}},
        {"past the army's right edge it wraps to the left", {-1, 1}, {{0, 0, 0}}, {-1, 0, 0}},
        {"a second clash with one burrower steps back", {-1, 1}, {{0, 0, 0}, {-1, 0, 0}}, {-1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int id = 10;
        // The x values set how wide the enemy army is, and so where the edge lies that a shifted
        // spot wraps at.
        for (float x : c.enemyXs) SpawnPlain(Still(id++), false, {x, 0, 6});
        // Uses the same 2.5 that Assassin() gives distanceBehindEnemy, so both measure from one
        // point.
        const engine::Vector3 behind = battle->GetPointBehindEnemyArmy(true, 2.5f);
        for (const engine::Vector3& offset : c.takenOffsets) {
            auto& other = Assassin(id++, true, {offset.x, 0, -6});
            // Setting the spot and listing the unit by hand is enough to make it count as taken,
            // without playing a burrow for each neighbour.
            other.targetPos = behind + offset;
            Unit::diggingAnimals->emplace_back(&other);
        }
        auto& chooser = Assassin(id++, true, {0, 0, -6});
        Unit::diggingAnimals->emplace_back(&chooser);  // itself is skipped
        const engine::Vector3 spot = chooser.ChooseEmergingPoint();
        // A small tolerance is needed because the shifts are sums of floats.
        EXPECT_NEAR(spot.x, behind.x + c.expected.x, 1e-4f);
        EXPECT_NEAR(spot.z, behind.z + c.expected.z, 1e-4f);
        ClearField();
        // An entry left here would hold a spot in the next case and change its result.
        EXPECT_TRUE(Unit::diggingAnimals->empty());
    }
}

TEST_F(BurrowingTest, WithNoWalkableGroundNearItsSpotAnAssassinComesUpFiveStepsCloserToWhereItWentDown) {
    auto& assassin = Assassin(1, true, {0, 0, 0});
    assassin.distanceBehindEnemy = 10.0f;
    SpawnPlain(Still(2), false, {0, 0, 18});  // the spot lies far past the field's edge at 20
    const engine::Vector3 behind = battle->GetPointBehindEnemyArmy(true, assassin.distanceBehindEnemy);
    // Makes sure that even five steps closer is still past the edge, since more than 26 less 5 is
    // more than 21. The search therefore ends by its limit of steps and not by finding ground.
    ASSERT_GT(behind.z, 26.0f);
    // Called directly, because this is where the spot is chosen and digging adds nothing to the
    // check.
    assassin.StartWaiting();
    EXPECT_FLOAT_EQ(assassin.TargetPos().x, 0.0f);
    EXPECT_FLOAT_EQ(assassin.TargetPos().z, behind.z - 5.0f);
}

TEST_F(BurrowingTest, ABossAssassinNeverBurrows) {
    auto& assassin = Assassin(1, false, {0, 0, 8}, true);
    SpawnPlain(Still(2), true, {0, 0, -15});
    battle->StartBattle();
    RunSeconds(1.0f);
    // After a second in which the perk did not start by itself, a direct call has to be refused as
    // well.
    assassin.UseSpecial();
    EXPECT_EQ(TriggeredPerks(), 0);
    EXPECT_EQ(StateChanges(assassin, AnimalStates::UsingSpecial), 0);
    EXPECT_TRUE(Unit::diggingAnimals->empty());
    EXPECT_TRUE(assassin.Targetable());
}

TEST_F(BurrowingTest, WithTheEnemyArmyGoneWhileItIsUndergroundAnAssassinComesUpWhereItWentDown) {
    auto& assassin = Assassin(1, true, {3, 0, -6});
    Unit& enemy = SpawnPlain(Still(2), false, {0, 0, 6});
    battle->StartBattle();
    StepUntil(assassin, Unit_EgyptianAssassin::FoxSpecialState::Digging, 20);
    ASSERT_EQ(assassin.currentState, AnimalStates::UsingSpecial);
    const engine::Vector3 burrowedAt = assassin.Position();
    // The enemy leaves the army alive (its squad taken off the field), so no one ends the battle.
    battle->RemoveFromCurrentAnimals(&enemy, false, true);
    // The enemy went while the assassin was digging, so the spot is chosen with no army left to
    // measure.
    StepUntil(assassin, Unit_EgyptianAssassin::FoxSpecialState::Emerging, 60);
    ASSERT_EQ(assassin.currentSpecialState, Unit_EgyptianAssassin::FoxSpecialState::Emerging);
    // A point worked out from an empty army could be infinite or not a number, and a unit sent
    // there would be lost.
    EXPECT_TRUE(std::isfinite(assassin.TargetPos().x) && std::isfinite(assassin.TargetPos().z));
    EXPECT_FLOAT_EQ(assassin.Position().x, burrowedAt.x);
    EXPECT_FLOAT_EQ(assassin.Position().z, burrowedAt.z);
}

TEST_F(BurrowingTest, ABurrowerThatLeavesUndergroundFreesItsSpotForLaterBurrowers) {
    struct Case {
        std::string name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*leave)(Unit&);
    };
    for (const Case& c : {Case{"killed underground", [](Unit& u) { u.DieImmedietly(); }},
                          Case{"deactivated with the armies' erasure", [](Unit& u) { u.GetGameObject().SetActive(false); }}}) {
        SCOPED_TRACE(c.name);
        SpawnPlain(Still(2), false, {0, 0, 6});
        const engine::Vector3 behind = battle->GetPointBehindEnemyArmy(true, 2.5f);
        auto& first = Assassin(3, true, {0, 0, -6});
        // The unit is listed as soon as the special starts, before a spot is chosen, so the test
        // sets the spot itself on the next line.
        first.UseSpecial();
        first.targetPos = behind;  // the spot it would come up at
        ASSERT_TRUE(Listed(first));
        c.leave(first);
        EXPECT_FALSE(Listed(first));
        auto& later = Assassin(4, true, {0, 0, -6});
        // The later burrower gets the point straight behind the army. With the first one still
        // listed at that point, it would have been shifted aside.
        const engine::Vector3 spot = later.ChooseEmergingPoint();
        EXPECT_FLOAT_EQ(spot.x, behind.x);
        EXPECT_FLOAT_EQ(spot.z, behind.z);
        ClearField();
    }
}

TEST_F(BurrowingTest, AnAssassinDeactivatedUndergroundComesUpAtOnceWithoutLookingForATarget) {
    auto& assassin = Assassin(1, true, {0, 0, -6});
    Unit& enemy = SpawnPlain(Still(2), false, {0, 0, 6});
    battle->StartBattle();
    StepUntil(assassin, Unit_EgyptianAssassin::FoxSpecialState::Waiting, 40);
    ASSERT_EQ(assassin.currentSpecialState, Unit_EgyptianAssassin::FoxSpecialState::Waiting);
    // The body has to be down at this moment, or the later check that it is back at zero would
    // prove nothing.
    ASSERT_LT(Body(assassin).Position().y, 0.0f);
    ASSERT_FALSE(battle->LastOutcome().has_value());
    enemy.GetGameObject().SetActive(false);  // a re-target now would find no one and end the battle
    // No frame follows before the checks, so Deactivate() itself has to end the burrow, bring the
    // body up and free the spot.
    assassin.Deactivate();
    EXPECT_FALSE(assassin.active);
    EXPECT_EQ(assassin.currentState, AnimalStates::Moving);
    EXPECT_TRUE(assassin.Targetable());
    EXPECT_FALSE(Listed(assassin));
    EXPECT_TRUE(assassin.Agent()->updatePosition);
    EXPECT_EQ(Body(assassin).localPosition, engine::Vector3::Zero());
    EXPECT_FALSE(battle->LastOutcome().has_value());  // the battle did not end
}

}  // namespace
