/*
 * Checks two kinds of charge, that of the single caveman and that of the squads run by
 * SquadChargeUnit, used for both Musketeer and Platoon. Each goes from ChargeUp to Running, and
 * the main state returns to Moving at the end. The caveman's run ends with one strike, while squad
 * members run for a set time and share one record of the enemies they hit. Some tests let a battle
 * drive the perk over time, and others call UseSpecial(), StartRunning() and UpdateRunning() in
 * that order to test one contact alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/units/perks/Unit_Caveman.h"
#include "game/units/perks/Unit_Musketeer.h"
#include "tests/game/units/perks/UnitTypeFixture.h"

namespace {

using testing_support::UnitRecipe;
using testing_support::UnitTypeFixture;

class ChargesTest : public UnitTypeFixture {
protected:
    // A recipe for a shooting squad that leaves the kind unset, so tests that need a certain kind
    // fill it in before spawning.
    static UnitRecipe Squad(int id, int members) {
        return {.id = id, .type = UnitTypes::Ranged, .moveSpeed = 3.0f, .unitCount = members, .shoots = true};
    }
    static float Now() { return engine::Time::TimeSinceStart(); }
};

TEST_F(ChargesTest, TheUnitFilesPerkValuesReachTheirClasses) {
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->LoadCatalogue();
    const auto build = [&](Animals kind) -> Unit& {
        const UnitData* entry = catalogue->FindAnimal(engine::ToUnderlying(kind));
        // EXPECT is used here because ASSERT returns without a value, which a lambda that returns
        // a Unit& does not allow.
        EXPECT_NE(entry, nullptr);
        return *factory->BuildSquad(world, *entry, {0, 0, 0}).GetAnimalScript();
    };
    auto* caveman = dynamic_cast<Unit_Caveman*>(&build(Animals::Caveman));
    ASSERT_NE(caveman, nullptr);
    // A charge no faster than walking would mean that the unit file's value did not arrive or
    // makes no sense.
    EXPECT_GT(caveman->chargeRunSpeed, caveman->GetMoveSpeed());
    EXPECT_EQ(caveman->perkLoopAudio, "Perk_CavemanLoop");  // the end of a round stops this loop by name
    for (Animals kind : {Animals::Musketeer, Animals::Platoon}) {
        SCOPED_TRACE(engine::EnumName(kind));
        // The cast goes to the base that both kinds share, so one loop covers them.
        auto* runner = dynamic_cast<SquadChargeUnit*>(&build(kind));
        ASSERT_NE(runner, nullptr);
        EXPECT_GT(runner->chargeRunSpeed, runner->GetMoveSpeed());
        EXPECT_GT(runner->runningLength, 0.0f);
        EXPECT_GT(runner->knockBackDistance, 0.0f);
    }
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST_F(ChargesTest, ACavemanChargesUpAfterItsDelayRunsAndStrikesOnce) {
    auto& caveman = SpawnAs<Unit_Caveman>(Animals::Caveman, {.id = 1}, true, {0, 0, -8});
    Unit& enemy = SpawnPlain(Still(2, 500.0f), false, {0, 0, 8});
    caveman.chargeupLength = 0.5f;
    caveman.perkAudio = "Perk_Charge";
    caveman.perkLoopAudio = "Perk_Loop";
    StepPhysics();
    // Read just before the battle starts, so the times below count from the start of the battle
    // and not from that of the scene.
    const float start = Now();
    battle->StartBattle();
    // Below zero means not seen yet, so each block in the loop runs only in the first frame that
    // shows its phase.
    float chargeUpAt = -1.0f;
    float runAt = -1.0f;
    float strikeAt = -1.0f;
    for (int frame = 0; frame < 300 && strikeAt < 0.0f; ++frame) {
        StepPhysics();
        if (chargeUpAt < 0.0f && caveman.currentState == AnimalStates::UsingSpecial) {
            chargeUpAt = Now() - start;
            EXPECT_EQ(caveman.currentSpecialState, Unit_Caveman::BoarSpecialState::ChargeUp);
            EXPECT_TRUE(caveman.rushFx->ActiveSelf());
            EXPECT_TRUE(caveman.AnimalAnimator()->GetBool(Unit::ChargingHash));
            EXPECT_EQ(PlayCount("Perk_Charge"), 1);
        }
        if (runAt < 0.0f && caveman.currentSpecialState == Unit_Caveman::BoarSpecialState::Running) {
            runAt = Now() - start;
            EXPECT_EQ(caveman.Agent()->speed, caveman.chargeRunSpeed);
            EXPECT_TRUE(audio->IsPlaying("Perk_Loop"));
        }
        // The strike is not seen directly. The return to Moving after the run has begun stands for
        // it, and the health and knockback checks below confirm it.
        if (runAt >= 0.0f && caveman.currentState == AnimalStates::Moving) strikeAt = Now() - start;
    }
    // The charge-up may begin 0.1 to 0.22 s into the battle. Adding the chargeupLength of 0.5 s
    // gives the 0.6 to 0.72 s allowed for the start of the run.
    EXPECT_GE(chargeUpAt, 0.1f);
    EXPECT_LE(chargeUpAt, 0.22f);
    EXPECT_GE(runAt, 0.6f);
    EXPECT_LE(runAt, 0.72f);
    ASSERT_GT(strikeAt, runAt);
    EXPECT_LT(enemy.health, enemy.maxHealth);
    // One knockback for the whole charge shows that the caveman strikes once and not in each frame
    // of contact.
    EXPECT_EQ(StateChanges(enemy, AnimalStates::GettingKnockedBack), 1);
    EXPECT_FALSE(caveman.rushFx->ActiveSelf());
    EXPECT_FALSE(caveman.AnimalAnimator()->GetBool(Unit::ChargingHash));
    // The loop sound has to be stopped when the charge ends, as it would otherwise go on after the
    // run.
    EXPECT_FALSE(audio->IsPlaying("Perk_Loop"));
    RunSeconds(2.0f);
    EXPECT_EQ(TriggeredPerks(), 1);  // one charge per activation
    EXPECT_EQ(StateChanges(caveman, AnimalStates::UsingSpecial), 1);
}

TEST_F(ChargesTest, ARunningCavemanStrikesWithinItsWidenedReachAlongItsFacing) {
    struct Case {
        std::string name;
        float distance;
        bool strikes;
    };
    // Radii 0.5 and 0.5 and an attack range of 1 give a reach of 2, widened by 1.2 to 2.4.
    for (const Case& c : {Case{"well inside", 1.5f, true}, Case{"inside the widened reach", 2.3f, true},
                          Case{"outside it", 2.5f, false}}) {
        SCOPED_TRACE(c.name);
        auto& caveman = SpawnAs<Unit_Caveman>(Animals::Caveman, {.id = 1, .attackRange = 1.0f}, true, {0, 0, 0});
        Unit& enemy = SpawnPlain(Still(2), false, {0, 0, c.distance});
        // The target is set first, because targetAttackRange depends on both units' radii: 0.5 +
        // 0.5 + 1 gives 2.
        caveman.SetTargetAnimal(&enemy);
        ASSERT_FLOAT_EQ(caveman.targetAttackRange, 2.0f);
        // Read before the strike, so that the expected health rests on the damage the caveman had
        // when it hit.
        const float hit = caveman.GetModifiedAttackDamage();
        caveman.UseSpecial();
        caveman.StartRunning();
        // One update with no frame stepped, so the distance is exactly that of the case: 2.3 lies
        // within 2.4 and strikes, 2.5 does not.
        caveman.UpdateRunning();
        EXPECT_EQ(enemy.health, c.strikes ? enemy.maxHealth - hit : enemy.maxHealth);
        EXPECT_EQ(enemy.IsGettingKnockedBack(), c.strikes);
        // A miss does not end the run, so the caveman stays in its special and could still strike
        // in a later update.
        EXPECT_EQ(caveman.currentState, c.strikes ? AnimalStates::Moving : AnimalStates::UsingSpecial);
        if (c.strikes) {
            // The push follows the caveman's facing, not the line between the two units.
            EXPECT_EQ(enemy.currentKnockbackTargetDirection, caveman.GetTransform().Forward());
            EXPECT_FALSE(caveman.rushFx->ActiveSelf());
        }
        // Both units leave the field, or the next case would find two cavemen and two enemies
        // there.
        caveman.GetGameObject().SetActive(false);
        enemy.GetGameObject().SetActive(false);
        battle->EraseArmies();
    }
}

TEST_F(ChargesTest, ACavemanWhoseNewTargetIsOutOfReachEndsItsChargeWithoutAStrike) {
    auto& caveman = SpawnAs<Unit_Caveman>(Animals::Caveman, {.id = 1, .attackRange = 1.0f}, true, {0, 0, 0});
    Unit& near = SpawnPlain(Still(2), false, {0, 0, 6});
    Unit& far = SpawnPlain(Still(3), false, {0, 0, 9});
    caveman.perkLoopAudio = "Perk_Loop";
    caveman.UseSpecial();
    caveman.StartRunning();
    // Looking for a target during the run picks the nearer enemy. At a distance of 6 it is far
    // beyond the reach, so the charge ends there and then without damage.
    caveman.GetTarget();
    EXPECT_EQ(caveman.TargetAnimal(), &near);
    EXPECT_EQ(caveman.currentState, AnimalStates::Moving);
    EXPECT_FALSE(caveman.rushFx->ActiveSelf());
    EXPECT_FALSE(audio->IsPlaying("Perk_Loop"));
    EXPECT_EQ(near.health, near.maxHealth);
    EXPECT_EQ(far.health, far.maxHealth);
    // The sub-state stays Running, so later re-targeting out of reach ends nothing new.
    EXPECT_EQ(caveman.currentSpecialState, Unit_Caveman::BoarSpecialState::Running);
}

TEST_F(ChargesTest, BossesNeverCharge) {
    auto& caveman = SpawnAs<Unit_Caveman>(Animals::Caveman, {.id = 1}, false, {-4, 0, 8}, 1, true);
    auto& musketeer = SpawnAs<SquadChargeUnit>(Animals::Musketeer, Squad(2, 1), false, {4, 0, 8}, 1, true);
    SpawnPlain(Still(3), true, {0, 0, -15});
    battle->StartBattle();
    RunSeconds(1.0f);
    // Bosses are refused in the special itself, not just by the delay that would start it, so
    // direct calls change nothing either.
    caveman.UseSpecial();
    musketeer.UseSpecial();
    EXPECT_EQ(TriggeredPerks(), 0);
    EXPECT_EQ(StateChanges(caveman, AnimalStates::UsingSpecial), 0);
    EXPECT_EQ(StateChanges(musketeer, AnimalStates::UsingSpecial), 0);
}

TEST_F(ChargesTest, EveryMemberOfASquadChargesUpRunsForItsTimeAndWalksOn) {
    // The lambda is called on the spot, only to set the kind on top of what Squad() fills in.
    UnitPrefabContainer& squad = SpawnSquad([] {
        UnitRecipe recipe = Squad(1, 3);
        recipe.kind = Animals::Platoon;
        return recipe;
    }(), true, {0, 0, -8});
    SpawnPlain(Still(2), false, {0, 0, 15});
    std::vector<SquadChargeUnit*> members;
    for (Unit* unit : squad.GetAnimals()) members.push_back(dynamic_cast<SquadChargeUnit*>(unit));
    // Checks the count but not the casts. A member of another class would be a null pointer in
    // this list.
    ASSERT_EQ(members.size(), 3u);
    battle->StartBattle();
    RunSeconds(0.32f);
    // Each member's delay asks the whole squad: three group specials of three members.
    EXPECT_EQ(TriggeredPerks(), 9);
    for (SquadChargeUnit* member : members) {
        EXPECT_EQ(member->currentState, AnimalStates::UsingSpecial);
        EXPECT_EQ(member->currentSpecialState, SquadChargeUnit::RhinoSpecialState::ChargeUp);
        // Members stand still while charging up because their agents may not move them, and this
        // is given back when they run.
        EXPECT_FALSE(member->Agent()->updatePosition);
        EXPECT_TRUE(member->rushFx->ActiveSelf());
    }
    // About 0.97 s into the battle every charge-up is over and the runs are still going on.
    RunSeconds(0.65f);  // the charge-up of 0.6 s runs from each member's first special
    for (SquadChargeUnit* member : members) {
        EXPECT_EQ(member->currentSpecialState, SquadChargeUnit::RhinoSpecialState::Running);
        EXPECT_EQ(member->Agent()->speed, member->chargeRunSpeed);
        EXPECT_TRUE(member->Agent()->updatePosition);
        EXPECT_FALSE(member->AnimalAnimator()->GetBool(Unit::ChargingHash));
    }
    // This brings the time to about 2.27 s, past the end of each member's run.
    RunSeconds(1.3f);
    for (SquadChargeUnit* member : members) {
        EXPECT_EQ(member->currentSpecialState, SquadChargeUnit::RhinoSpecialState::None);
        EXPECT_EQ(member->currentState, AnimalStates::Moving);
        EXPECT_FALSE(member->rushFx->ActiveSelf());
    }
    // Still 9, so the end of a run does not ask the squad for another special.
    EXPECT_EQ(TriggeredPerks(), 9);
}

// Enemy members below their perk rank: nothing starts on its own, the test drives the run.
class SquadRunThroughTest : public ChargesTest, public ::testing::WithParamInterface<Animals> {};

TEST_P(SquadRunThroughTest, EachRunnerKnocksAnEnemyBackWhenItIsNotFlyingAndTheSquadDamagesItOnce) {
    UnitRecipe recipe = Squad(1, 3);
    recipe.kind = GetParam();
    UnitPrefabContainer& squad = SpawnSquad(recipe, false, {0, 0, 2});
    Unit& victim = SpawnPlain(Still(2, 500.0f), true, {0, 0, 0});
    std::vector<SquadChargeUnit*> runners;
    for (Unit* unit : squad.GetAnimals()) runners.push_back(dynamic_cast<SquadChargeUnit*>(unit));
    ASSERT_EQ(runners.size(), 3u);
    battle->StartBattle();
    StepPhysics();  // every unit has its target
    for (SquadChargeUnit* runner : runners) {
        // No speed keeps the runners in place, a knockback distance of 10 puts the victim within
        // everyone's contact, and a length of 100 keeps the run from timing out during the test.
        runner->chargeRunSpeed = 0.0f;
        runner->knockBackDistance = 10.0f;
        runner->runningLength = 100.0f;
        runner->UseSpecial();
        runner->StartRunning();
    }
    const float hit = runners[0]->GetModifiedAttackDamage();
    // All three touch the victim in the same frame. The first sends it flying and the others find
    // it in the air, so only one knockback is counted.
    for (SquadChargeUnit* runner : runners) runner->UpdateRunning();
    EXPECT_EQ(StateChanges(victim, AnimalStates::GettingKnockedBack), 1);
    for (SquadChargeUnit* runner : runners) {
        ASSERT_EQ(runner->AnimalsHitSoFar().size(), 1u);  // one list for the squad
        EXPECT_EQ(runner->AnimalsHitSoFar().front().Get(), &victim);
    }
    // Damage comes later than the contact. Nine steps fall short of the 0.2 s and two more pass
    // it, so health is checked on both sides of that moment.
    StepPhysics(9);
    EXPECT_EQ(victim.health, 500.0f);
    StepPhysics(2);  // 0.2 s after the first contact
    EXPECT_EQ(victim.health, 500.0f - hit);

    RunSeconds(1.0f);
    // The victim has to have landed, since a flying one cannot be knocked back again.
    ASSERT_FALSE(victim.IsGettingKnockedBack());
    runners[1]->UpdateRunning();
    runners[2]->UpdateRunning();
    // A later contact can knock the victim back again, but it is on the squad's list by then, so
    // its health stays one hit below 500.
    EXPECT_EQ(StateChanges(victim, AnimalStates::GettingKnockedBack), 2);
    RunSeconds(0.5f);
    EXPECT_EQ(victim.health, 500.0f - hit);

    // The other type keeps its own record; a member's activation empties the squad's list, and the
    // entry goes with the squad's units.
    const SquadChargeUnit::HitCounts& other =
        GetParam() == Animals::Musketeer ? Unit_Platoon::perkHitCounts : Unit_Musketeer::perkHitCounts;
    EXPECT_FALSE(other.contains(&squad));
    // Activating one member is enough to clear the list for the whole squad, as the check reads it
    // through another runner.
    runners[2]->Activate();
    EXPECT_TRUE(runners[0]->AnimalsHitSoFar().empty());
    const SquadChargeUnit::HitCounts& own =
        GetParam() == Animals::Musketeer ? Unit_Musketeer::perkHitCounts : Unit_Platoon::perkHitCounts;
    EXPECT_TRUE(own.contains(&squad));
    engine::World::Destroy(&runners[0]->GetGameObject());
    StepPhysics();
    // The record is looked up by the squad's address. An entry that outlived the squad could be
    // taken for that of a new squad placed at the same address.
    EXPECT_FALSE(own.contains(&squad));
}

// Runs the test once for each kind. The enum names go into the test names, so a failure shows
// which kind it was.
INSTANTIATE_TEST_SUITE_P(Kinds, SquadRunThroughTest, ::testing::Values(Animals::Musketeer, Animals::Platoon),
                         [](const ::testing::TestParamInfo<Animals>& param) {
                             return std::string(engine::EnumName(param.param));
                         });

}  // namespace
