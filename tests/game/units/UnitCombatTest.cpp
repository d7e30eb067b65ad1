/*
 * Exercises what happens to units in a fight: hits, poison, healing, deaths with their coins,
 * sounds and mission progress, and attacks. Tests spawn units through Enemy and Player, then
 * either call a combat method directly and check at once, or start the battle and step physics.
 * Results are read from the units themselves and from what the fixture's managers, audio player
 * and log recorded. The expected numbers rest on the recipe defaults and the tuning table in
 * UnitFixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestRemoteSettings.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitStatsModifiers.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;
using testing_support::UnitRecipe;

class UnitCombatTest : public UnitFixture {
protected:
    // Enemy units deal 10 a hit and have 100 health at rank 1.
    Unit& Enemy(engine::Vector3 at = {0, 0, 10}, int rank = 1, UnitRecipe recipe = {.id = 2}) {
        return Spawn(recipe, false, at, rank);
    }
    Unit& Player(engine::Vector3 at = {0, 0, -10}, UnitRecipe recipe = {.id = 1}) { return Spawn(recipe, true, at); }
};

TEST_F(UnitCombatTest, AHitThatBringsHealthExactlyToZeroKills) {
    Unit& enemy = Enemy();
    Player();
    // 60 of 100 leaves 40 and returns false; the next 40 lands exactly on zero and must return
    // true, so the kill test has to include zero itself.
    EXPECT_FALSE(enemy.DamageFinalHit(60.0f, nullptr, UnitTypes::Meelee));
    EXPECT_TRUE(enemy.DamageFinalHit(40.0f, nullptr, UnitTypes::Meelee));
    EXPECT_TRUE(enemy.Dead);
    // No step runs after the killing hit, so the object is switched off and taken out of the army
    // inside the call.
    EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
    EXPECT_EQ(battle->EnemyArmySize(), 0);
}

TEST_F(UnitCombatTest, HitsThatAreIgnored) {
    Unit& enemy = Enemy();
    enemy.SetCurrentState(AnimalStates::UsingSpecial);
    enemy.Damage(30.0f, nullptr, UnitTypes::Meelee);
    enemy.Poison(3.0f);
    EXPECT_EQ(enemy.health, 100.0f) << "a unit using its special takes nothing";

    Unit& player = Player();
    for (int level : {0, 2, 3}) {
        SCOPED_TRACE(level);
        // The fixture starts at level index 10, so the index has to be lowered here. Indexes 0 and
        // 2 protect the lone unit, while 3 lets the 30 through and leaves 70.
        levels->SetCurrentCampaignLevelIndex(level);
        player.health = 100.0f;
        player.Damage(30.0f, nullptr, UnitTypes::Meelee);
        EXPECT_EQ(player.health, level <= 2 ? 100.0f : 70.0f) << "a lone player unit on the first levels";
    }
}

TEST_F(UnitCombatTest, OnlyAMeleeAggressorTurnsAMovingUnitOnItself) {
    Unit& enemy = Enemy({0, 0, 10});
    Unit& meleePlayer = Player({0, 0, -10});
    Unit& rangedPlayer = Player({5, 0, -10}, {.id = 3, .type = UnitTypes::Ranged});
    Unit& target = Player({-5, 0, -10}, {.id = 4});
    battle->StartBattle();
    // Set after StartBattle, so it overrides whatever target the start may have chosen. This third
    // unit deals no damage here, which makes a switch to either aggressor visible.
    enemy.SetTargetAnimal(&target);
    enemy.Damage(1.0f, &rangedPlayer, UnitTypes::Ranged);
    enemy.Damage(1.0f, nullptr, UnitTypes::Meelee);
    EXPECT_EQ(enemy.TargetAnimal(), &target);
    enemy.Damage(1.0f, &meleePlayer, UnitTypes::Meelee);
    EXPECT_EQ(enemy.TargetAnimal(), &meleePlayer);
}

TEST_F(UnitCombatTest, PoisonTakesTwoPercentASecondAndTicksAtOnce) {
    // With both units at speed 0 and 20 apart, well beyond the range of 0.5, poison alone changes
    // the health.
    Unit& enemy = Enemy({0, 0, 10}, 1, {.id = 2, .moveSpeed = 0.0f});
    Player({0, 0, -10}, {.id = 1, .moveSpeed = 0.0f});
    battle->StartBattle();
    enemy.Poison(3.0f);
    StepPhysics();
    EXPECT_FLOAT_EQ(enemy.health, 98.0f) << "the first tick comes at once";
    enemy.Poison(3.0f);  // again within the same second
    enemy.Poison(1.0f);  // a shorter one does not shorten it
    EXPECT_NEAR(enemy.poisonTimer, 3.0f, 1e-4f);
    // Poisoning again renewed the duration but must not restart the tick rhythm. The second tick
    // has to fall between 46 and 55 steps after the first, so these counts need a physics step
    // near a fiftieth of a second.
    StepPhysics(45);
    EXPECT_FLOAT_EQ(enemy.health, 98.0f) << "one tick a second";
    StepPhysics(10);
    EXPECT_FLOAT_EQ(enemy.health, 96.0f);
    RunSeconds(3.0f);
    EXPECT_FALSE(enemy.IsPoisoned());
    EXPECT_FLOAT_EQ(enemy.health, 94.0f);  // ticks at about 0, 1 and 2 s, and no more
}

TEST_F(UnitCombatTest, PoisonOnAUnitWithoutAnEffectControllerWarns) {
    Unit& enemy = Enemy();
    enemy.fxController = nullptr;
    enemy.Poison(1.0f);
    EXPECT_TRUE(logs.Sink().Contains("[Animal] sharedFXController is null on animal " + enemy.GetGameObject().Name() +
                                     " "));
}

TEST_F(UnitCombatTest, HealingIsCappedAndShowsTheAmountAsked) {
    save->SetBool(SavedValueName::DamageToggleOn, true);
    Unit& player = Player();
    Unit& enemy = Enemy();
    player.health = 95.0f;
    // 95 + 20 stops at 100, yet the flyout shows the 20 asked for and not the 5 gained.
    player.Heal(20.0f);
    EXPECT_EQ(player.health, 100.0f);
    enemy.Damage(12.7f, &player, UnitTypes::Meelee);
    player.Damage(3.0f, &enemy, UnitTypes::Meelee);
    const auto& shown = flyouts->DamageFlyouts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->Text(), "+20");
    EXPECT_EQ(shown[0]->GetColor(), Unit::healColor);
    // 12.7 is shown as 12: the fraction is cut, not rounded.
    EXPECT_EQ(shown[1]->Text(), "12");
    EXPECT_EQ(shown[1]->GetColor(), Unit::playersDamageColor);
    EXPECT_EQ(shown[2]->GetColor(), Unit::enemiesDamageColor);
}

TEST_F(UnitCombatTest, KillCoins) {
    struct Case {
        std::string name;
        int rank;
        bool boss;
        bool cutscene;
        float abMultiplier;
        int flyoutCoins;  // 0: no flyout
        int potCoins;
        int killMissions;
        int coins = 10;
    };
    // Rank 3 takes the third CoinRewardMultiplier of the tuning table: 10 x 2 x 1.5 = 30. The 1500
    // case guards the conversion to whole coins: 1.3f is slightly below 1.3, so cutting the plain
    // product would give 1949 instead of 1950.
    for (const Case& c : {Case{"rank 1", 1, false, false, 1.0f, 10, 10, 1},
                          Case{"rank 3 with the A/B factor", 3, false, false, 1.5f, 30, 30, 1},
                          Case{"boss pays through its sections", 1, true, false, 1.0f, 1500, 0, 1},
                          Case{"nothing in the cutscene", 1, false, true, 1.0f, 0, 0, 0},
                          Case{"an exact decimal product stays whole (1500 x 1.3)", 1, false, false, 1.3f, 1950, 1950, 1, 1500},
                          Case{"a real fraction is dropped (12 x 1.3 = 15.6)", 1, false, false, 1.3f, 15, 15, 1, 12}}) {
        SCOPED_TRACE(c.name);
        // The managers live through the whole loop, so missions, round rewards, factor and
        // cutscene flag are set anew for each case; otherwise the pot would add up from case to
        // case.
        missions->SetCurrentMissions({});
        inventory->EndRound(nullptr);
        testing_support::TestABValues::Set("BattleCoinRewardMultiplier", static_cast<double>(c.abMultiplier));
        ftue->SetInFTUECutscene(c.cutscene);
        // Recorded calls pile up as well, so the checks compare counts from before and after the
        // kill.
        const int flyoutsBefore = static_cast<int>(flyouts->Calls().size());
        const int missionsBefore = static_cast<int>(missions->Calls().size());
        Unit& enemy = Spawn({.id = 2, .coins = c.coins}, false, {0, 0, 10}, c.rank, c.boss);
        enemy.DieImmedietly();
        const bool flyout = static_cast<int>(flyouts->Calls().size()) > flyoutsBefore;
        EXPECT_EQ(flyout, c.flyoutCoins > 0);
        if (flyout) {
            EXPECT_NE(flyouts->Calls().back().find(" Coins " + std::to_string(c.flyoutCoins)), std::string::npos);
        }
        EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins), c.potCoins);
        EXPECT_EQ(static_cast<int>(missions->Calls().size()) - missionsBefore, c.killMissions);
    }
}

TEST_F(UnitCombatTest, KillingTheMissionsTargetKindCountsTwice) {
    Unit& enemy = Enemy();
    missions->SetCurrentMissions({Mission{.missionID = Missions::KillSpecificAnimals, .goal = 5, .animal = enemy.animalEnum}});
    enemy.DieImmedietly();
    EXPECT_EQ(missions->CallCount("AddToMissionProgress KillAnimals 1"), 1);
    EXPECT_EQ(missions->CallCount("AddToMissionProgress KillSpecificAnimals 1"), 1);
}

TEST_F(UnitCombatTest, EnemyDeathSoundsStaySilentWhileMoreThanFiveEnemiesRemain) {
    Player();
    std::vector<Unit*> enemies;
    for (int i = 0; i < 7; ++i) enemies.push_back(&Enemy({static_cast<float>(i), 0, 10}));
    // The dying unit no longer counts: 7 - 1 = 6 is still more than five and stays silent, and the
    // next death leaves 5 and plays. SFX_Death ignores this limit.
    enemies[0]->DieImmedietly();  // six left
    EXPECT_EQ(PlayCount("SFX_EnemyDeath2"), 0);
    enemies[1]->DieImmedietly();  // five left
    EXPECT_EQ(PlayCount("SFX_EnemyDeath2"), 1);
    EXPECT_EQ(PlayCount("SFX_Death"), 2);
}

TEST_F(UnitCombatTest, AttackDamageTakesTheModifiersAndTheEnemysDifficulty) {
    Unit& player = Player();
    Unit& enemy = Enemy();
    player.SetBuff(ModifiableAnimalStats::Attack, 5.0f, 2.0f);
    // The buff is added on top of the base: 10 + 10 x 2 = 30.
    EXPECT_FLOAT_EQ(player.GetModifiedAttackDamage(), 30.0f);
    difficulty.dpsModificator = 0.5f;
    EXPECT_FLOAT_EQ(enemy.GetModifiedAttackDamage(), 5.0f);
    EXPECT_FLOAT_EQ(enemy.GetCurrentDPS(), 5.0f);
    // A zero interval must give 0 and not divide by it.
    enemy.attackSpeed = 0.0f;
    EXPECT_EQ(enemy.GetCurrentDPS(), 0.0f);

    player.SetTargetAnimal(&enemy);
    player.attackAudio = "SFX_Club";
    player.Attack();
    // The full 30 lands although the difficulty factor is still 0.5, so that factor weakens the
    // enemy's damage and not the player's.
    EXPECT_FLOAT_EQ(enemy.health, 70.0f);
    EXPECT_EQ(PlayCount("SFX_Club"), 1);
}

TEST_F(UnitCombatTest, AnAttackAnimationsHitEventLandsTheHit) {
    // The centres are 1.2 apart; two radii of 0.5 leave a gap of 0.2, inside the attack range of
    // 0.5, so no walking is needed first.
    Unit& player = Player({0, 0, -0.6f});
    Unit& enemy = Enemy({0, 0, 0.6f}, 1, {.id = 2, .moveSpeed = 0.0f});
    battle->StartBattle();
    RunSeconds(0.5f);  // the first attack waits for its interval, 1 s
    EXPECT_EQ(enemy.health, 100.0f);
    RunSeconds(1.0f);
    EXPECT_LT(enemy.health, 100.0f);
    EXPECT_EQ(player.currentState, AnimalStates::Attacking);
}

}  // namespace
