/*
 * Checks what a reset does to a unit: it works out health and damage from rank, level, difficulty,
 * remote settings and nerf, clears what the last battle left, and picks the body mesh for the
 * rank. A squad is spawned, which already resets it once; a test then changes the surroundings or
 * the unit and resets again through the squad. Multipliers and the mesh library therefore have to
 * be in place before the reset that should use them. The boss drop, which a boss squad's reset
 * also starts, is tested by running frames until it lands.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/animation/Animator.h"
#include "game/core/Global.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitMeshContainer.h"
#include "tests/game/units/UnitFixture.h"
#include "tests/support/TestRemoteSettings.h"

namespace {

using testing_support::UnitFixture;

// Sets a different value for nearly every multiplier, so that one left out or applied to the wrong
// kind of unit changes the result.
class UnitResetTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        Level campaign;
        campaign.healthMultiplier = 1.5f;
        campaign.damageMultiplier = 2.0f;
        std::vector<Level> all(20);
        // The other 19 levels keep their defaults, so the expected campaign numbers come out only
        // while entry 10 is the current level.
        all[10] = campaign;
        levels->SetLevels(all);
        difficulty.hpModificator = 1.2f;
        testing_support::TestABValues::Set("RegularEnemyHealthMultiplier", 1.1);
        testing_support::TestABValues::Set("RegularEnemyDamageOutputMultiplier", 0.9);
        testing_support::TestABValues::Set("BossEnemyEnemyHealthMultiplier", 3.0);
        testing_support::TestABValues::Set("BossEnemyDamageOutputMultiplier", 4.0);
        testing_support::TestABValues::Set("InitialPurchaserBossHealthMultiplier", 5.0);
        testing_support::TestABValues::Set("InitialPurchaserBossDamageOutputMultiplier", 6.0);
        testing_support::TestABValues::Set("PurchaserBossHealthMultiplier", 7.0);
        testing_support::TestABValues::Set("PurchaserBossDamageOutputMultiplier", 8.0);
        // Stored as text, unlike the multipliers. With fewer than 2 boss wins since the purchase
        // the Initial pair applies, from 2 on the other one.
        testing_support::TestABValues::Set("PurchaserBossWinsForInitialMultipliers", std::string("2"));
        battle->damageNerfForLosing = 20.0f;
        battle->maximumDamageNerf = 50.0f;
        battle->AddToNerf(DamageNerfType::Loss);  // a nerf of -20: enemies deal 0.8 of their damage
    }
};

TEST_F(UnitResetTest, StatsGoThroughEveryMultiplierInOrder) {
    struct Case {
        std::string name;
        bool isPlayer;
        bool boss;
        bool challenge;
        UnitBehaviour behaviour;
        bool purchased;
        int bossWinsAfterPurchase;
        float maxHealth;
        float uneditedDamage;
        float damage;
    };
    // Rank 2: 200 health and 20 damage; a boss: 100 and 100 at every rank. Enemy damage loses a quarter.
    for (const Case& c : {
             // Campaign enemy: health 200 * 1.5 * 1.2 * 1.1 = 396; damage 20 * 0.75 * 2 * 0.9 =
             // 27, then the nerf gives 27 * 0.8 = 21.6. Without level and nerf these are 200 * 1.2
             // * 1.1 = 264 and 15 * 0.9 = 13.5. Boss: 100 * 1.5 * 1.2 * 3 = 540 and 75 * 2 * 4 =
             // 600; after a purchase the last factors become 5 and 6, then 7 and 8.
             Case{"player: the plain values", true, false, false, UnitBehaviour::Default, false, 0, 200.0f, -1.0f, 20.0f},
             Case{"campaign enemy", false, false, false, UnitBehaviour::Default, false, 0, 396.0f, 27.0f, 21.6f},
             Case{"challenge enemy skips level and nerf", false, false, true, UnitBehaviour::Default, false, 0, 264.0f,
                  13.5f, 13.5f},
             Case{"menu enemy skips level and nerf", false, false, false, UnitBehaviour::Menu, false, 0, 264.0f, 13.5f,
                  13.5f},
             Case{"boss: never nerfed", false, true, false, UnitBehaviour::Default, false, 0, 540.0f, 600.0f, 600.0f},
             Case{"boss after a purchase", false, true, false, UnitBehaviour::Default, true, 1, 900.0f, 900.0f, 900.0f},
             Case{"boss after enough wins since", false, true, false, UnitBehaviour::Default, true, 2, 1260.0f, 1200.0f,
                  1200.0f},
         }) {
        SCOPED_TRACE(c.name);
        // These three are set ahead of the reset, which reads them while it works out the stats.
        fightArea->SetChallengeLevel(c.challenge);
        save->SetBool(SavedValueName::HasPurchasedSomething, c.purchased);
        save->SetInt(SavedValueName::BossesDefeatedPostPurchase, c.bossWinsAfterPurchase);
        UnitPrefabContainer& squad = SpawnSquad({.id = 7}, c.isPlayer, {0, 0, 0}, 2, c.boss);
        Unit& unit = *squad.GetAnimalScript();
        // Set after spawning, so the first reset did not use it; the reset below works the damage
        // out again with it.
        unit.enemyStatDampener = 0.25f;
        // A marker that no real damage equals: it is still there for the player, whose reset
        // leaves this field alone.
        unit.uneditedDamage = -1.0f;
        squad.Reset(c.isPlayer, 2, -1, c.behaviour);
        EXPECT_FLOAT_EQ(unit.maxHealth, c.maxHealth);
        EXPECT_FLOAT_EQ(unit.health, c.maxHealth);
        EXPECT_FLOAT_EQ(unit.uneditedDamage, c.uneditedDamage);
        EXPECT_FLOAT_EQ(unit.damage, c.damage);
    }
}

TEST_F(UnitResetTest, TheNerfReachesEnemiesWhenItChanges) {
    Unit& enemy = Spawn({.id = 7}, false, {0, 0, 0}, 1);
    const float unedited = enemy.uneditedDamage;
    // -20 from SetUp and -30 now make -50, which is exactly the maximum nerf.
    battle->damageNerfForLosing = 30.0f;
    battle->AddToNerf(DamageNerfType::Loss);  // -50
    enemy.UpdateDamage();
    // The damage is worked out afresh from the unedited value: half of it, not half of the 0.8
    // already applied.
    EXPECT_FLOAT_EQ(enemy.damage, unedited * 0.5f);
}

TEST_F(UnitResetTest, AttackTimersStartAtTheIntervalWithItsVarianceExceptForABoss) {
    // Both ends of the variance are 0.25, so whatever is drawn between them the interval is 1.5 +
    // 0.25 = 1.75.
    Variables::ReadFromString("AttackSpeedVariance\t0.25,0.25\nStunTimes\t1,1,1\nCoinRewardMultiplier\t1\n");
    Unit& unit = Spawn({.id = 7, .attackSpeed = 1.5f}, false, {0, 0, 0});
    EXPECT_FLOAT_EQ(unit.attackSpeed, 1.75f);
    EXPECT_FLOAT_EQ(unit.attackTimer, 1.75f);
    Unit& boss = Spawn({.id = 8}, false, {4, 0, 0}, 1, true);
    EXPECT_FLOAT_EQ(boss.attackSpeed, 2.0f);
    EXPECT_FLOAT_EQ(boss.attackTimer, 2.0f);
    // A boss does not keep the rank it was spawned with: 1 went in and 5 comes out.
    EXPECT_EQ(boss.Rank(), 5);
}

TEST_F(UnitResetTest, AResetReadiesAPooledUnitForTheNextBattle) {
    Unit& unit = Spawn({.id = 7}, false, {0, 0, 0});
    // The enemy needs an opponent, because a unit that finds no target ends the battle.
    Spawn({.id = 8}, true, {0, 0, -8});
    battle->StartBattle();
    // Poison, lost health and a cleared targetable flag are the leftovers that the reset has to
    // undo.
    unit.Poison(5.0f);
    unit.Damage(30.0f, nullptr, UnitTypes::Meelee);
    unit.SetTargetable(false);
    unit.PrefabContainer()->Reset(false, 1, -1, UnitBehaviour::Default);
    EXPECT_EQ(unit.health, unit.maxHealth);
    EXPECT_TRUE(unit.Targetable());
    // The unit comes back waiting, not fighting: its agent and collider stay off as well.
    EXPECT_FALSE(unit.active);
    EXPECT_FALSE(unit.IsPoisoned());
    EXPECT_FALSE(unit.agent->Enabled());
    EXPECT_FALSE(unit.collisionCollider->Enabled());
}

TEST_F(UnitResetTest, ABossDropLandsAndPlaysItsPlaceEffectEvenWithNoSpeed) {
    auto effects = std::make_shared<RecordingPooledEffects>(world);
    environment->effects = effects;
    Unit& boss = Spawn({.id = 7}, false, {0, 0, 0}, 1, true);
    // The effects controller holds its own pointer, so it gets the same recorder and all emits are
    // counted in one place.
    boss.fxController->effects = effects;
    StepFrames(110);  // the drop the boss squad's reset started lands first
    ASSERT_EQ(effects->EmitCount(FXTypes::AnimalDropMedium), 1);
    for (float speed : {0.5f, 0.0f}) {
        SCOPED_TRACE(speed);
        const int placed = effects->EmitCount(FXTypes::AnimalDropMedium);
        // In the second case speed and curve are both 0, so their product never brings the body
        // down; the drop must land all the same.
        boss.StartBossDrop(5.0f, speed, engine::AnimationCurve::Constant(0.0f, 10.0f, speed > 0.0f ? 1.0f : 0.0f));
        EXPECT_LT(boss.designContainer->GetTransform().Position().y, 5.0f);  // the first fall comes at once
        StepFrames(110);
        EXPECT_EQ(boss.designContainer->GetTransform().Position().y, 0.0f);
        // One more than before this drop, so landing plays the effect once and the later frames do
        // not repeat it.
        EXPECT_EQ(effects->EmitCount(FXTypes::AnimalDropMedium), placed + 1);
    }
}

class UnitMeshTest : public UnitFixture {
protected:
    // Counts bodies built, which shows whether a reset loaded a new one or kept the old.
    int instantiations = 0;
    std::shared_ptr<UnitMeshLibrary> library = std::make_shared<UnitMeshLibrary>(false);

    void SetUp() override {
        UnitFixture::SetUp();
        // Swapped in before a squad is spawned, so the bodies a test registers are the ones its
        // units can find.
        environment->meshLibrary = library;
    }
    void Register(int level) {
        // The level follows a fixed 0, so the path suits levels of one digit.
        const std::string path = "Toys/Fixture7/CH_Fixture7_0" + std::to_string(level);
        engine::Prefab body = UnitMeshLibrary::PlainBody("Level" + std::to_string(level),
                                                         environment->animations->ControllerFor("Fixture7"));
        // The plain body's build is wrapped to count its runs. It is copied into the lambda
        // because `body` is gone by the time the library builds one.
        library->Register(path, {body.name, [this, build = body.build](engine::GameObject& go) {
                                     ++instantiations;
                                     build(go);
                                 }});
    }
    // The unit must have a body, since the container is used without a check.
    static std::string BodyName(const Unit& unit) { return unit.MeshContainer()->GetGameObject().Name(); }
};

TEST_F(UnitMeshTest, AMissingLevelFallsBackToTheNextLowerOne) {
    Register(1);
    Register(3);
    UnitPrefabContainer& squad = SpawnSquad({.id = 7}, true, {0, 0, 0}, 1);
    Unit& unit = *squad.GetAnimalScript();
    EXPECT_EQ(BodyName(unit), "Level1");
    // Levels 1 and 3 exist: rank 2 goes down to 1, rank 4 to 3, and rank 7 passes 6, 5 and 4
    // before it finds 3.
    for (auto [rank, body] : {std::pair{2, "Level1"}, std::pair{4, "Level3"}, std::pair{7, "Level3"}}) {
        SCOPED_TRACE(rank);
        squad.Reset(true, rank, -1, UnitBehaviour::Default);
        EXPECT_EQ(BodyName(unit), body);
        // The rank asked for is remembered, not the level found: 4 here, although the body is
        // Level3.
        EXPECT_EQ(unit.loadedMeshRank, rank);
        EXPECT_NE(unit.AnimalAnimator(), nullptr);
    }
}

TEST_F(UnitMeshTest, ResettingToTheLoadedRankKeepsTheBody) {
    Register(1);
    UnitPrefabContainer& squad = SpawnSquad({.id = 7}, true, {0, 0, 0}, 1);
    // Read after spawning, so the first load is left out and the two resets must add nothing.
    const int after = instantiations;
    squad.Reset(true, 1, -1, UnitBehaviour::Default);
    squad.Reset(true, 1, -1, UnitBehaviour::Default);
    EXPECT_EQ(instantiations, after);
}

TEST_F(UnitMeshTest, WithNoBodyAtAllTheErrorNamesTheLastPathAndTheOldBodyStays) {
    UnitPrefabContainer& squad = SpawnSquad({.id = 7}, true, {0, 0, 0}, 1);
    EXPECT_TRUE(logs.Sink().Contains("Couldn't load mesh for 7 at path Toys/Fixture7/CH_Fixture7_01"));
    Unit& unit = *squad.GetAnimalScript();
    EXPECT_EQ(unit.MeshContainer(), nullptr);
    // Still -1, which matches no rank, so a failed load is not taken for a finished one.
    EXPECT_EQ(unit.loadedMeshRank, -1);
    Register(1);
    squad.Reset(true, 3, -1, UnitBehaviour::Default);  // the next reset tries again
    EXPECT_EQ(BodyName(unit), "Level1");
}

TEST_F(UnitMeshTest, AFreshBodyIsWiredToTheUnit) {
    Register(1);
    Unit& unit = *SpawnSquad({.id = 7}, false, {0, 0, 0}, 1).GetAnimalScript();
    UnitMeshContainer* body = unit.MeshContainer();
    ASSERT_NE(body, nullptr);
    // The unit uses the animator and crown of the new body itself, so a body that is swapped has
    // to bring both along.
    EXPECT_EQ(unit.AnimalAnimator(), body->animalAnimator.Get());
    EXPECT_EQ(unit.crown.Get(), body->crown.Get());
    EXPECT_FALSE(unit.crown->ActiveSelf()) << "no crown on an enemy";
    EXPECT_EQ(unit.DiContainer()->HasBinding<UnitMeshContainer>(), false) << "the body's container is its own";
}

}  // namespace
