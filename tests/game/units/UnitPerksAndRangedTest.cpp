/*
 * Checks who may use a perk and what a special sets off, how a shooter's attack becomes a
 * projectile, and how the legacy unit classes differ from the current ones. The perk and shooter
 * tests mostly spawn units through the fixture, call one method directly and read what the fixture
 * recorded: sounds played, mission calls, projectiles copied. Units of a class that the fixture
 * does not spawn are assembled by hand and must be given the environment before they act. Timed
 * tests advance the world by physics steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/animation/Animator.h"
#include "engine/core/render/Renderer.h"
#include "game/units/Animal_Ranged.h"
#include "game/units/LegacyAnimal.h"
#include "game/units/Projectile.h"
#include "game/units/UnitStatsModifiers.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

// Counts its specials; the base does the rest.
class CountingUnit final : public Unit {
public:
    int specials = 0;
    void UseSpecial() override {
        Unit::UseSpecial();
        ++specials;
    }
};

class UnitPerksTest : public UnitFixture {};

TEST_F(UnitPerksTest, WhoMayUseAPerk) {
    struct Case {
        std::string name;
        bool isPlayer;
        int rank;
        bool boss;
        UnitBehaviour behaviour;
        bool expected;
    };
    // The fixture's entries unlock their perk at rank 3.
    for (const Case& c : {Case{"player at rank 1", true, 1, false, UnitBehaviour::Default, true},
                          Case{"enemy below its perk rank", false, 2, false, UnitBehaviour::Default, false},
                          Case{"enemy at its perk rank", false, 3, false, UnitBehaviour::Default, true},
                          Case{"boss at any rank", false, 10, true, UnitBehaviour::Default, false},
                          Case{"menu unit", true, 5, false, UnitBehaviour::Menu, false}}) {
        SCOPED_TRACE(c.name);
        UnitPrefabContainer& squad = SpawnSquad({.id = 5}, c.isPlayer, {0, 0, 0}, c.rank, c.boss);
        // SpawnSquad takes no behaviour, so a second reset hands it over before the perk is asked
        // about.
        squad.Reset(c.isPlayer, c.rank, -1, c.behaviour);
        EXPECT_EQ(squad.GetAnimalScript()->CanUsePerk(), c.expected);
    }
}

TEST_F(UnitPerksTest, PerkChancesAreHeldToZeroAndOne) {
    // Out-of-range chances end at the nearer bound, 1.5 at 1 and -0.2 at 0, while 0.3 passes
    // through unchanged.
    for (auto [chance, expected] : {std::pair{1.5f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.3f, 0.3f}}) {
        EXPECT_EQ(Unit::ModifiedChanceForPerk(chance), expected);
    }
}

TEST_F(UnitPerksTest, ASpecialCountsTheMissionAndPlaysTheAnimationWithItsSound) {
    Unit& unit = Spawn({.id = 5}, true, {0, 0, 0});
    unit.perkAudio = "Perk_Roar";
    unit.UseSpecial();
    unit.PlayPerkAnimation(true);
    // The recorded call is matched with its arguments, so this checks both the kind of mission and
    // the step of 1.
    EXPECT_EQ(missions->CallCount("AddToMissionProgress TriggerPerks 1"), 1);
    EXPECT_EQ(PlayCount("Perk_Roar"), 1);
    EXPECT_TRUE(unit.AnimalAnimator()->GetBool(Unit::PerkHash));
}

TEST_F(UnitPerksTest, APerkLoopPlaysItsEndSoundOnStartingAndOnStopping) {
    Unit& unit = Spawn({.id = 5}, true, {0, 0, 0});
    unit.perkLoopAudio = "Perk_Loop";
    unit.perkLoopEndAudio = "Perk_LoopEnd";
    unit.TogglePerkAudioLoop(true);
    EXPECT_TRUE(audio->IsPlaying("Perk_Loop"));
    unit.TogglePerkAudioLoop(false);
    EXPECT_FALSE(audio->IsPlaying("Perk_Loop"));
    // Counted after both toggles: one play belongs to the start and one to the stop.
    EXPECT_EQ(PlayCount("Perk_LoopEnd"), 2);
}

TEST_F(UnitPerksTest, ARepeatingSpecialComesAfterEachWaitUntilTheUnitDies) {
    engine::GameObject* go = world.CreateGameObject("Repeater");
    // The counter sits in a subclass, so the unit is added to a bare object instead of being
    // spawned from a recipe.
    auto* unit = go->AddComponent<CountingUnit>();
    unit->SetEnvironment(environment);
    unit->StartUseSpecialRepeating(0.5f);
    // 24 steps are 0.48 s, just short of the first 0.5 s wait; two more reach 0.52 s.
    StepPhysics(24);
    EXPECT_EQ(unit->specials, 0);
    StepPhysics(2);
    EXPECT_EQ(unit->specials, 1);
    RunSeconds(1.1f);  // each wait starts when the last special ran
    // About 1.62 s have passed in all, with specials near 0.5, 1.0 and 1.5 s.
    EXPECT_EQ(unit->specials, 3);
    // Setting the flag is enough to end the repetition. The second that follows would otherwise
    // have held about two more specials.
    unit->Dead = true;
    RunSeconds(1.0f);
    EXPECT_EQ(unit->specials, 3);
}

TEST_F(UnitPerksTest, ARepeatingSpecialWithNoPeriodWaitsAFrameEachTime) {
    engine::GameObject* go = world.CreateGameObject("Repeater");
    auto* unit = go->AddComponent<CountingUnit>();
    unit->SetEnvironment(environment);
    // No battle starts here to activate the unit, so the flag is set by hand ahead of the
    // Deactivate below.
    unit->active = true;
    unit->StartUseSpecialRepeating(0.0f);
    // With no period to wait for, a special still comes once per step. Without that pause the
    // repetition would never hand control back to the world.
    StepPhysics(3);
    EXPECT_EQ(unit->specials, 3);
    unit->Deactivate();  // stops the repeating special
    StepPhysics(3);
    EXPECT_EQ(unit->specials, 3);
}

class RangedUnitTest : public UnitFixture {
protected:
    Animal_Ranged& Shooter(bool isPlayer, engine::Vector3 at) {
        // `shoots` has to be set for the cast to succeed: it makes the recipe build an
        // Animal_Ranged, which Spawn hands back as a plain Unit.
        return *dynamic_cast<Animal_Ranged*>(&Spawn({.id = 6, .type = UnitTypes::Ranged, .shoots = true}, isPlayer, at));
    }
};

TEST_F(RangedUnitTest, AShotFliesToItsTargetAndHitsWithTheUnitsOwnDamage) {
    Animal_Ranged& shooter = Shooter(true, {0, 0, -3});
    Unit& target = Spawn({.id = 2, .moveSpeed = 0.0f}, false, {0, 0, 3});
    battle->StartBattle();
    shooter.SetTargetAnimal(&target);
    // If the buff reached the projectile, the health check below would see more than the plain
    // damage taken off.
    shooter.SetBuff(ModifiableAnimalStats::Attack, 100.0f, std::nullopt);  // reaches melee hits only
    shooter.Attack();
    ASSERT_NE(shooter.currentProjectile.Get(), nullptr);
    EXPECT_EQ(shooter.currentProjectile->tint, std::optional<engine::Color>(shooter.fxColor));
    EXPECT_EQ(PlayCount("SFX_Ranged"), 1);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(target.health, 100.0f - shooter.damage);
    // The shooter keeps its pointer to the spent projectile, whose object is switched off after
    // the hit.
    EXPECT_FALSE(shooter.currentProjectile->GetGameObject().ActiveSelf());
}

TEST_F(RangedUnitTest, AnEnemyShotIsTintedRed) {
    Animal_Ranged& shooter = Shooter(false, {0, 0, 3});
    Unit& target = Spawn({.id = 2}, true, {0, 0, -3});
    shooter.SetTargetAnimal(&target);
    shooter.Attack();
    ASSERT_NE(shooter.currentProjectile.Get(), nullptr);
    // An enemy's shot ignores its own fxColor, which a player's shot takes as its tint.
    EXPECT_EQ(shooter.currentProjectile->tint, std::optional<engine::Color>(engine::Color(1, 0, 0, 1)));
}

TEST_F(RangedUnitTest, AShotWithoutALiveTargetPlaysItsSoundButTakesNoProjectile) {
    Animal_Ranged& shooter = Shooter(true, {0, 0, -3});
    Unit& target = Spawn({.id = 2}, false, {0, 0, 3});
    shooter.SetTargetAnimal(&target);
    // The shooter still refers to the dead target, so the first attack covers a dead one and the
    // second covers none at all.
    target.DieImmedietly();  // between the attack's start and its hit event
    shooter.Attack();
    shooter.SetTargetAnimal(nullptr);
    shooter.Attack();
    EXPECT_EQ(PlayCount("SFX_Ranged"), 2);
    EXPECT_EQ(shooter.currentProjectile.Get(), nullptr);
    EXPECT_EQ(projectiles->ActiveCount(), 0);
    // The pool did not even make a copy, so the target is checked before a projectile is asked
    // for.
    EXPECT_EQ(projectiles->CopyCount(ProjectileType::Arrow), 0);
}

TEST_F(RangedUnitTest, EveryHitOnAShooterCountsAsMelee) {
    Animal_Ranged& shooter = Shooter(false, {0, 0, 3});
    Unit& meleeAggressor = Spawn({.id = 2}, true, {0, 0, -3});
    Unit& other = Spawn({.id = 3}, true, {4, 0, -3});
    battle->StartBattle();
    // Aiming at another unit first makes the switch to the aggressor visible.
    shooter.SetTargetAnimal(&other);
    // The hit is passed as Ranged, yet the shooter turns on whoever dealt it, as it would after a
    // melee hit.
    shooter.Damage(5.0f, &meleeAggressor, UnitTypes::Ranged);
    EXPECT_EQ(shooter.TargetAnimal(), &meleeAggressor);
    EXPECT_FLOAT_EQ(shooter.health, 95.0f);
}

class LegacyUnitTest : public UnitFixture {
protected:
    template <typename T>
    T& Legacy() {
        // A legacy unit carries its own body, renderer and materials, so they are set here and no
        // mesh is loaded for it.
        engine::GameObject* go = world.CreateGameObject("Legacy");
        go->AddComponent<engine::NavAgent>();
        auto* unit = go->AddComponent<T>();
        unit->SetEnvironment(environment);
        engine::GameObject* body = world.CreateGameObject("Body", go);
        auto* renderer = body->AddComponent<engine::Renderer>();
        // The extents are half the size: a body scaled to 2 gives 1 on each axis.
        body->GetTransform().localScale = {2.0f, 2.0f, 2.0f};
        unit->bodySkinnedRenderer = renderer;
        unit->materialSkinnedTargets = {renderer};
        unit->playerMaterials = {std::make_shared<engine::Material>("legacy")};
        // Filling all the entries gives the unit the same base health whichever rank a test sets.
        unit->baseHealths.fill(50.0f);
        return *unit;
    }
};

TEST_F(LegacyUnitTest, ALegacyUnitKeepsItsModelAcrossRanksAndReadsItsExtentsFromItsBody) {
    auto& unit = Legacy<LegacyAnimal>();
    unit.SetRank(4);
    unit.ResetAnimal(true, UnitBehaviour::Default);
    // Rank 4 was set, but the reset loaded no mesh, so the rank of the loaded one stays at -1.
    EXPECT_EQ(unit.loadedMeshRank, -1);
    EXPECT_EQ(unit.MeshContainer(), nullptr);
    EXPECT_EQ(unit.BodyRenderer(), unit.bodySkinnedRenderer.Get());
    EXPECT_EQ(unit.AnimalExtents(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    unit.UpdateMaterial();
    EXPECT_EQ(unit.bodySkinnedRenderer->SharedMaterial(), unit.playerMaterials.front());
}

TEST_F(LegacyUnitTest, ALegacyShooterPlaysItsShotSoundWhenTheAttackStarts) {
    auto& unit = Legacy<LegacyAnimal_Ranged>();
    unit.StartAttack();
    EXPECT_EQ(PlayCount("SFX_Ranged"), 1);
    // The count must stay at 1: here the sound belongs to StartAttack, whereas Animal_Ranged plays
    // it in Attack.
    unit.Attack();  // no target: no projectile
    EXPECT_EQ(PlayCount("SFX_Ranged"), 1);
    EXPECT_EQ(projectiles->CopyCount(ProjectileType::Arrow), 0);
}

}  // namespace
