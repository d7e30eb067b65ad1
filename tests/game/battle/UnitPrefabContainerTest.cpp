/*
 * Puts squads of units on a battlefield and checks what their changes do to the grid, the army,
 * the round's rewards and the sounds. A test takes a squad from the pool or from PlayerSquad, acts
 * on it, then reads the effect from the object that records it: army for unit states and
 * formation, inventory for coins and gems, PlayCount for sounds. Placing and removing go through
 * the grids that SetUp generates. Timed behaviour is driven by stepping frames of 0.02 s.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/liveops/RemoteSettingsManager.h"
#include "tests/support/TestRemoteSettings.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

// Stands in for the plain unit class and counts its special calls. It still forwards to Unit, so
// the special itself runs as usual.
class CountingUnit final : public Unit {
public:
    int specials = 0;
    void UseSpecial() override {
        ++specials;
        Unit::UseSpecial();
    }
};

class UnitPrefabContainerTest : public BattlefieldFixture {
protected:
    void SetUp() override {
        BattlefieldFixture::SetUp();
        PlayerGrid().GenerateGrid({5, 4}, 1.0f);
        TotemsGrid().GenerateGrid({5, 1}, 1.0f);
    }

    // The pot keeps growing within a test, so callers take a reading first and compare the
    // difference.
    int Pot(Currency currency) const { return inventory->GetRewardsThisRound(currency); }
};

TEST_F(UnitPrefabContainerTest, AResetHoldsTheRankToAtLeastOneAndABossAtFive) {
    struct Case { bool boss; int rank; int expected; };
    // Ranks 0 and -3 are raised to 1 and rank 7 is kept, while the boss asked for rank 2 comes out
    // at 5.
    for (const Case& c : {Case{false, 0, 1}, Case{false, -3, 1}, Case{false, 7, 7}, Case{true, 2, 5}}) {
        SCOPED_TRACE(c.rank);
        UnitPrefabContainer& squad = c.boss ? *pool->GetBossFromPool(Tiger) : *pool->GetAnimalFromPool(Caveman, 1);
        squad.GetGameObject().SetActive(true);
        squad.Reset(false, c.rank, -1, UnitBehaviour::Default);
        EXPECT_EQ(squad.Rank(), c.expected);
        EXPECT_EQ(squad.GetAnimalScript()->Rank(), c.expected);
        squad.GetGameObject().SetActive(false);
    }
    // The location record follows every reset.
    UnitPrefabContainer& placed = PlayerSquad(Caveman, 3, 2);
    ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(placed));
    // The squad already stands on tile 0,0 with army id 3. The reset changes id and rank to 9 and
    // 4, and the record must show both without losing the tile.
    placed.Reset(true, 4, 9, UnitBehaviour::Default);
    EXPECT_EQ(*placed.UnitLoccationContainer(), Record(Caveman, 9, {0, 0}, GridType::Player, {0, 0}, 4));
}

TEST_F(UnitPrefabContainerTest, AnUpgradePlaysTheSoundOfTheNewRankUnlessToldNot) {
    UnitPrefabContainer& squad = PlayerSquad(Caveman, 3);
    struct Case { int rank; const char* sound; };
    // The sounds stop at level 5: rank 7 plays the level 5 sound although the squad really holds
    // rank 7.
    for (const Case& c : {Case{2, "UI_UpgradeLvl2"}, Case{3, "UI_UpgradeLvl3"}, Case{4, "UI_UpgradeLvl4"},
                          Case{7, "UI_UpgradeLvl5"}}) {
        SCOPED_TRACE(c.rank);
        const int before = PlayCount(c.sound);
        squad.Upgrade(c.rank, true);
        EXPECT_EQ(PlayCount(c.sound), before + 1);
        EXPECT_EQ(squad.Rank(), c.rank);
    }
    // The rank 7 case has already played this sound, so the silent upgrade is compared with a
    // fresh count.
    const int before = PlayCount("UI_UpgradeLvl5");
    squad.Upgrade(8, false);
    EXPECT_EQ(PlayCount("UI_UpgradeLvl5"), before);
    EXPECT_EQ(squad.Rank(), 8);
    EXPECT_EQ(squad.ArmyID(), 3);
}

TEST_F(UnitPrefabContainerTest, ABossPaysEachHealthSectionOnceAndTheLastWithTheRemainderAndGems) {
    struct Case { int reward; int firstSection; };
    // Three sections share the reward in whole coins. 1500 gives 500 each; 1000 gives 333, 333 and
    // a last section of 334.
    for (const Case& c : {Case{1500, 500}, Case{1000, 333}}) {
        SCOPED_TRACE(c.reward);
        testing_support::TestRemoteSettings::Set("BossCoinReward", std::to_string(c.reward));
        UnitPrefabContainer& boss = *pool->GetBossFromPool(Tiger);
        boss.GetGameObject().SetActive(true);
        boss.Reset(false, 1, -1, UnitBehaviour::Default);
        Unit& unit = *boss.GetAnimalScript();
        // With 900 health the sections are 300 wide, so the first ends at 600: 610 pays nothing
        // and 599 pays once.
        unit.maxHealth = 900.0f;
        const int coinsBefore = Pot(Currency::Coins);
        const int gemsBefore = Pot(Currency::Gems);

        unit.health = 610.0f;
        boss.UpdateBossHealth();
        EXPECT_EQ(Pot(Currency::Coins), coinsBefore);
        unit.health = 599.0f;
        boss.UpdateBossHealth();
        EXPECT_EQ(boss.BossRewardsDropped(), 1);
        EXPECT_EQ(Pot(Currency::Coins) - coinsBefore, c.firstSection);
        EXPECT_EQ(Pot(Currency::Gems), gemsBefore);
        unit.health = 0.0f;  // two sections in one hit, paid in order
        boss.UpdateBossHealth();
        boss.UpdateBossHealth();
        EXPECT_EQ(boss.BossRewardsDropped(), 3);
        // The last section pays the remainder, so the sections add up to the whole reward, and the gems.
        EXPECT_EQ(Pot(Currency::Coins) - coinsBefore, c.reward);
        // The gems come with the last section and are 10 for both coin rewards.
        EXPECT_EQ(Pot(Currency::Gems) - gemsBefore, 10);
        boss.GetGameObject().SetActive(false);
    }
}

TEST_F(UnitPrefabContainerTest, APlacedSquadMarksItsUnitOnTheFieldAndLeavingTheGridFreesIt) {
    StartArmy({{Raiders, 4}, {Caveman, 5}});
    UnitPrefabContainer& squad = PlayerSquad(Raiders, 4);
    ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(squad));
    EXPECT_EQ(army->GetUnitState(4), UnitInArmyState::OnField);
    EXPECT_EQ(army->CurrentFormation(), std::vector<UnitLoccationContainer>{*squad.UnitLoccationContainer()});
    // The size counts units, not squads: the one Raiders squad on the field brings three.
    EXPECT_EQ(battle->PlayerArmySize(), 3);

    squad.RemoveFromGrid(false, false);
    EXPECT_EQ(army->GetUnitState(4), UnitInArmyState::Free);
    EXPECT_TRUE(squad.GetGameObject().ActiveSelf());
    EXPECT_EQ(Occupancy(PlayerGrid()), ".....|.....|.....|.....");

    // Taken off for good, the squad goes back to the pool, its units with it, and the unit stays marked.
    ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(squad));
    // The first argument decides what becomes of the squad. With false, as above, it stays active
    // and its army id turns Free; with true it is switched off and the id remains OnField.
    squad.RemoveFromGrid(true, false);
    EXPECT_EQ(army->GetUnitState(4), UnitInArmyState::OnField);
    EXPECT_FALSE(squad.GetGameObject().ActiveSelf());
    for (const Unit* unit : squad.GetAnimals()) EXPECT_FALSE(unit->GetGameObject().ActiveSelf());
    EXPECT_EQ(army->CurrentFormation().size(), 1u);  // placed twice, recorded once

    // During the first-run cutscene placing marks nothing and joins nothing.
    ftue->SetInFTUECutscene(true);
    UnitPrefabContainer& cutscene = PlayerSquad(Caveman, 5);
    ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(cutscene));
    EXPECT_EQ(army->GetUnitState(5), UnitInArmyState::Free);
    EXPECT_EQ(army->CurrentFormation().size(), 1u);
}

TEST_F(UnitPrefabContainerTest, APlayerTotemGoesBackToTheResourcesOnlyWhenAskedTo) {
    UnitPrefabContainer& kept = PlayerSquad(Totem);
    ASSERT_TRUE(TotemsGrid().PlaceAnimalInGap(kept));
    // Sending the totem's squad to the pool does not hand the totem back. That takes the second
    // argument, which the next removal sets.
    kept.RemoveFromGrid(true, false);
    EXPECT_TRUE(returnedTotems.empty());

    UnitPrefabContainer& returned = PlayerSquad(Totem);
    ASSERT_TRUE(TotemsGrid().PlaceAnimalInGap(returned));
    returned.RemoveFromGrid(false, true);
    EXPECT_EQ(returnedTotems, (std::vector<int>{Totem}));
}

TEST_F(UnitPrefabContainerTest, TheGroupSpecialRunsAtMostOncePerItsTime) {
    // The class has to be registered before the squad is made, or the reference cast in the lambda
    // below would throw std::bad_cast.
    noUnitClasses.Add<CountingUnit>(static_cast<Animals>(Raiders));
    UnitPrefabContainer& squad = PlayerSquad(Raiders, 1);
    // With one of the three units dead, a run of the special adds 2 to the total.
    squad.GetAnimals()[2]->Dead = true;
    auto specials = [&squad] {
        int total = 0;
        for (Unit* unit : squad.GetAnimals()) total += dynamic_cast<CountingUnit&>(*unit).specials;
        return total;
    };
    StepFrames(100);  // two seconds into the game
    squad.UseGroupSpecial(2.0f);
    // Fifty frames are one second, inside the two-second limit, so the second call does nothing.
    // Fifty more make exactly two seconds since the first run, which is enough.
    StepFrames(50);
    squad.UseGroupSpecial(2.0f);
    EXPECT_EQ(specials(), 2);  // once, by the two living units
    StepFrames(50);
    squad.UseGroupSpecial(2.0f);
    EXPECT_EQ(specials(), 4);
}

TEST_F(UnitPrefabContainerTest, TheSheenRunsForItsCurveAndStopsWhenPickedUp) {
    UnitPrefabContainer& squad = PlayerSquad(Caveman, 1);
    squad.StartSheening();
    StepFrames(10);
    EXPECT_TRUE(squad.Sheening());
    StepFrames(25);  // past the curve's 0.6 s
    EXPECT_FALSE(squad.Sheening());

    squad.StartSheening();
    // Two frames are 0.04 s, far short of the curve's end, so it is the pickup that stops the
    // sheen.
    StepFrames(2);
    squad.PickupAnimal();
    EXPECT_FALSE(squad.Sheening());
}

}  // namespace
