/*
 * Drives small battles frame by frame to check perks that run on a clock, the units that aim at
 * the weakest enemy, and totems. The king's shout and the zombie's honk work in two stages: the
 * clock starts the perk and counts it, and the perk animation's event applies the effect. Tests of
 * the timing therefore run the battle, while tests of the effect call TriggerPerkEvent directly.
 * The jet's siren has no such second stage and takes effect when its clock runs out. A physics
 * frame is 0.02 s, and the timing checks stop just before and just after a period to pin down the
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/units/AnonymousConditionalDecorator.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitFacade.h"
#include "game/units/perks/Unit_ArmoredVehicle.h"
#include "game/units/perks/Unit_KingVarkon.h"
#include "game/units/perks/Unit_SpaceJet.h"
#include "game/units/perks/Unit_Totem.h"
#include "game/units/perks/Unit_Zombie.h"
#include "tests/game/units/perks/UnitTypeFixture.h"

namespace {

using testing_support::UnitRecipe;
using testing_support::UnitTypeFixture;

class TimedPerksTest : public UnitTypeFixture {};

TEST_F(TimedPerksTest, TheUnitFilesPerkValuesReachTheirClasses) {
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->LoadCatalogue();
    // The lambda returns a reference, so it can only use EXPECT_NE: gtest's ASSERT macros return
    // void and do not compile in it.
    const auto build = [&](Animals kind) -> Unit& {
        const UnitData* entry = catalogue->FindAnimal(engine::ToUnderlying(kind));
        EXPECT_NE(entry, nullptr);
        return *factory->BuildSquad(world, *entry, {0, 0, 0}).GetAnimalScript();
    };
    auto* king = dynamic_cast<Unit_KingVarkon*>(&build(Animals::KingVarkon));
    ASSERT_NE(king, nullptr);
    EXPECT_GT(king->barkTime, 0.0f);
    EXPECT_GT(king->barkRadius, 0.0f);
    // Any text could be read as a buff id, so the id is looked up among the buffs the game
    // defines.
    EXPECT_NE(buffRegistry->GetById(king->_buffId), nullptr) << king->_buffId;
    auto* zombie = dynamic_cast<Unit_Zombie*>(&build(Animals::Zombie));
    ASSERT_NE(zombie, nullptr);
    EXPECT_GT(zombie->honkTime, 0.0f);
    EXPECT_GT(StunSeconds(zombie->honkStunLevel), 0.0f);
    EXPECT_NE(dynamic_cast<Unit_SpaceJet*>(&build(Animals::SpaceJet)), nullptr);
    EXPECT_NE(dynamic_cast<Unit_ArmoredVehicle*>(&build(Animals::ArmoredCar)), nullptr);
    EXPECT_NE(dynamic_cast<Unit_BlackHawk*>(&build(Animals::BlackHawk)), nullptr);
    // The three totem kinds have their own perks but must share the Unit_Totem base, which keeps
    // them from moving and from being targets.
    for (Animals totem : {Animals::TotemAttack, Animals::TotemResurrection, Animals::TotemSpikes}) {
        EXPECT_NE(dynamic_cast<Unit_Totem*>(&build(totem)), nullptr) << engine::EnumName(totem);
    }
    // The fixture has no scene container, so the resurrection totem finds no delayed-death dispatcher.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[ResurrectionTotem] Totem resurrection_totem has no delayed-death dispatcher"});
}

TEST_F(TimedPerksTest, APerkValueOfTheWrongFormKeepsItsDefaultWithAnErrorLine) {
    auto& king = SpawnAs<Unit_KingVarkon>(Animals::KingVarkon, Still(1), true, {0, 0, 0});
    // The good barkRadius stands between two bad values, which shows that reading goes on after a
    // refusal: the radius becomes 7 while the other two fields keep their defaults.
    king.ReadPerkValues(engine::Json::parse(R"({"barkTime": "soon", "barkRadius": 7, "buffId": 3})"));
    EXPECT_EQ(king.barkTime, 6.0f);
    EXPECT_EQ(king.barkRadius, 7.0f);
    EXPECT_EQ(king._buffId, "attack_up");
    EXPECT_TRUE(Logged("Perk value \"barkTime\""));
    EXPECT_TRUE(Logged("Perk value \"buffId\""));
    auto& zombie = SpawnAs<Unit_Zombie>(Animals::Zombie, Still(2), true, {0, 0, 0});
    // The value is a text, but it names no stun level, so the form alone is not enough.
    zombie.ReadPerkValues(engine::Json::parse(R"({"honkStunLevel": "Crushing"})"));
    EXPECT_EQ(zombie.honkStunLevel, StunLevels::Light);
    EXPECT_TRUE(Logged("Perk value \"honkStunLevel\""));
}

TEST_F(TimedPerksTest, AKingShoutsEveryPeriodWhileActiveAndASecondActivationKeepsItsClock) {
    auto& king = SpawnAs<Unit_KingVarkon>(Animals::KingVarkon, Still(1), true, {0, 0, 0});
    Unit& ally = SpawnPlain(Still(2), true, {2, 0, 0});
    // Gives the battle an opposing army, placed 15 units away from the king.
    SpawnPlain(Still(3), false, {0, 0, 15});
    king.barkTime = 5.0f;
    StepPhysics();  // the clock counts whole frames from here on
    battle->StartBattle();
    // 245 frames are 4.9 s, just short of the 5 s period. Ten more make 5.1 s, and the first shout
    // has started.
    StepPhysics(245);
    EXPECT_EQ(TriggeredPerks(), 0);
    StepPhysics(10);
    EXPECT_EQ(TriggeredPerks(), 1);
    // The trigger may still be waiting or may already have been used up by the change into the
    // Perk state, so either one proves that the animation was started.
    EXPECT_TRUE(king.AnimalAnimator()->GetBool(Unit::PerkHash) ||
                king.AnimalAnimator()->GetCurrentAnimatorStateInfo(1).IsName("Perk"));
    // The buff lands on the perk animation's event, not at once.
    EXPECT_FALSE(buffs->HasBuff(ally, king._buffId));
    RunSeconds(1.0f);
    EXPECT_TRUE(buffs->HasBuff(ally, king._buffId));
    RunSeconds(3.8f);  // 9.9 s in
    EXPECT_EQ(TriggeredPerks(), 1);
    // From 9.9 s to 10.1 s, across the end of the second period.
    RunSeconds(0.2f);
    EXPECT_EQ(TriggeredPerks(), 2);

    RunSeconds(3.0f);
    // At 13.1 s the next shout is due in about 1.9 s. Ten seconds of inactivity must neither start
    // it nor use up that time.
    king.Deactivate();
    RunSeconds(10.0f);
    EXPECT_EQ(TriggeredPerks(), 2);
    king.Activate();  // about 2 s left on the clock
    // Had the second activation restarted the clock, the third shout would be 5 s away. Had the
    // clock run on while inactive, the shout would come at once. It comes between 1.9 s and 2.1 s
    // after the activation.
    RunSeconds(1.9f);
    EXPECT_EQ(TriggeredPerks(), 2);
    RunSeconds(0.2f);
    EXPECT_EQ(TriggeredPerks(), 3);
}

// A death that an overrider takes over (a resurrection) must not stop the clock of a unit that fights on;
// a death that goes ahead stops it.
TEST_F(TimedPerksTest, AClockRunsOnThroughADeathThatAnOverriderTookOver) {
    auto& king = SpawnAs<Unit_KingVarkon>(Animals::KingVarkon, Still(1), true, {-2, 0, 0});
    auto& zombie = SpawnAs<Unit_Zombie>(Animals::Zombie, Still(2), true, {2, 0, 0});
    SpawnPlain(Still(3), false, {0, 0, 15});
    king.barkTime = 1.0f;
    zombie.honkTime = 1.0f;
    for (Unit* unit : std::vector<Unit*>{&king, &zombie}) {
        auto root = unit->GetGameObject().GetComponent<UnitFacade>()->Get<IUnitDeathDecorationRoot>();
        // The overrider heals the unit and returns true, which means that the death was dealt
        // with. Its lifetime ends with that first success, so a second death goes through. The
        // pointer is captured by value because the loop variable changes.
        root->AddOverrider(AnonymousConditionalDecorator::Create([unit] {
                               unit->HealBackToFull();
                               return true;
                           }),
                           DecorationLifetime::UntilSuccessFullyExecutedOnce);
    }
    battle->StartBattle();
    RunSeconds(0.5f);
    king.DieImmedietly();
    zombie.DieImmedietly();
    // The rest of the test makes sense only if both units outlived their first death.
    ASSERT_FALSE(king.Dead);
    ASSERT_FALSE(zombie.Dead);
    // The total is now 1.1 s, just past the period of 1 s, so both clocks have fired once. A clock
    // that the averted death had stopped or restarted would not have got there.
    RunSeconds(0.6f);
    EXPECT_EQ(TriggeredPerks(), 2);
    king.DieImmedietly();
    ASSERT_TRUE(king.Dead);
    // The real death must also let go of the routine, so that nothing is left to fire for a dead
    // king.
    EXPECT_FALSE(king.barkTimerRoutine);
    // Takes the time to 2.1 s, past the end of the zombie's second period.
    RunSeconds(1.0f);
    EXPECT_EQ(TriggeredPerks(), 3);  // the zombie's only
}

TEST_F(TimedPerksTest, AShoutBuffsEveryOtherUnitOfItsArmyStrictlyInReachForItsLength) {
    auto& king = SpawnAs<Unit_KingVarkon>(Animals::KingVarkon, Still(1), true, {0, 0, 0});
    king.barkRadius = 4.0f;
    king.barkEffectLength = 2.0f;
    king.perkAudio = "Perk_Shout";
    // The king is turned to face +x. The totem at x = -2 is then behind him and is still buffed,
    // so his reach is a distance and not an arc.
    king.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    struct Case {
        std::string name;
        bool isPlayer;
        engine::Vector3 at;
        UnitTypes type;
        bool buffed;
    };
    // With a radius of 4, an ally 3 units away is in and one exactly 4 units away is out. The
    // enemy is only 2 units away, so nothing but its side keeps it out.
    const std::vector<Case> cases{{"ally in reach", true, {3, 0, 0}, UnitTypes::Meelee, true},
                                  {"ally on the edge", true, {0, 0, 4}, UnitTypes::Meelee, false},
                                  {"ally out of reach", true, {6, 0, 0}, UnitTypes::Meelee, false},
                                  {"totem of the army", true, {-2, 0, 0}, UnitTypes::Totem, true},
                                  {"enemy in reach", false, {0, 0, -2}, UnitTypes::Meelee, false}};
    std::vector<Unit*> units;
    int id = 2;
    for (const Case& c : cases) {
        UnitRecipe recipe = Still(id++);
        recipe.type = c.type;
        units.push_back(&SpawnPlain(recipe, c.isPlayer, c.at));
    }
    // No battle runs here. The call stands for the animation's event, so only the shout's effect
    // is tested.
    king.TriggerPerkEvent();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(buffs->HasBuff(*units[i], king._buffId), cases[i].buffed);
    }
    // The king is at distance 0 from himself and has to be left out explicitly.
    EXPECT_FALSE(buffs->HasBuff(king, king._buffId));
    EXPECT_TRUE(king.barkFX->ActiveSelf());
    EXPECT_EQ(PlayCount("Perk_Shout"), 1);
    ASSERT_EQ(effects->EmitCount(FXTypes::Shout), 1);
    EXPECT_EQ(effects->Calls().back().position, king.Position());
    // The buff lasts 2 s: still there after 1.9 s, gone after 2.1 s.
    RunSeconds(1.9f);
    EXPECT_TRUE(buffs->HasBuff(*units[0], king._buffId));
    RunSeconds(0.2f);
    EXPECT_FALSE(buffs->HasBuff(*units[0], king._buffId));
}

TEST_F(TimedPerksTest, BossesNeverUseTheirTimedPerks) {
    auto& king = SpawnAs<Unit_KingVarkon>(Animals::KingVarkon, Still(1), false, {-6, 0, 10}, 1, true);
    auto& zombie = SpawnAs<Unit_Zombie>(Animals::Zombie, Still(2), false, {0, 0, 10}, 1, true);
    auto& jet = SpawnAs<Unit_SpaceJet>(Animals::SpaceJet, {.id = 3, .type = UnitTypes::Flying, .shoots = true}, false,
                                       {6, 0, 10}, 1, true);
    SpawnPlain(Still(4), true, {0, 0, -10});
    king.barkTime = 0.5f;
    zombie.honkTime = 0.5f;
    jet.perkRepeatTime = 0.5f;
    battle->StartBattle();
    // Four times the period of 0.5 s, so a clock that ran for any of the three bosses would have
    // shown up in the count.
    RunSeconds(2.0f);
    EXPECT_EQ(TriggeredPerks(), 0);
    // Asking for the perk directly is refused as well, so the limit on bosses does not rest on the
    // clock alone.
    king.UseSpecial();
    zombie.UseSpecial();
    EXPECT_EQ(TriggeredPerks(), 0);
}

TEST_F(TimedPerksTest, AHonkStunsTheEnemiesStrictlyInReachThatAStunCanHold) {
    auto& zombie = SpawnAs<Unit_Zombie>(Animals::Zombie, Still(1), true, {0, 0, 0});
    zombie.honkRadius = 3.0f;
    zombie.honkStunLevel = StunLevels::Moderate;
    zombie.perkAudio = "Perk_Honk";
    struct Case {
        std::string name;
        bool isPlayer;
        engine::Vector3 at;
        bool boss;
        float immunity;  // seconds of stun immunity still to run
        bool stunned;
    };
    // With a radius of 3, the enemy 2 units away is stunned and the one exactly 3 units away is
    // not. The boss and the immune enemy also stand at 2, so distance is not what spares them.
    const std::vector<Case> cases{{"enemy in reach", false, {2, 0, 0}, false, 0.0f, true},
                                  {"enemy on the edge", false, {0, 0, 3}, false, 0.0f, false},
                                  {"boss in reach", false, {-2, 0, 0}, true, 0.0f, false},
                                  {"enemy still immune", false, {0, 0, -2}, false, 1.0f, false},
                                  {"ally in reach", true, {1, 0, 1}, false, 0.0f, false}};
    std::vector<Unit*> units;
    int id = 2;
    for (const Case& c : cases) {
        Unit& unit = SpawnPlain(Still(id++), c.isPlayer, c.at, 1, c.boss);
        // No battle is started in this test, so the units are activated by hand.
        unit.Activate();
        unit.stunImmunityLength = c.immunity;
        units.push_back(&unit);
    }
    zombie.TriggerPerkEvent();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(units[i]->IsStunned(), cases[i].stunned);
    }
    // The length must come from the level set on the zombie, Moderate, and not from the default,
    // Light.
    EXPECT_EQ(units[0]->currentStunLength, StunSeconds(StunLevels::Moderate));
    EXPECT_TRUE(zombie.honkFX->ActiveSelf());
    EXPECT_EQ(PlayCount("Perk_Honk"), 1);
    // The honk's start is silent: its sound comes with its event.
    zombie.UseSpecial();
    EXPECT_EQ(PlayCount("Perk_Honk"), 1);
}

TEST_F(TimedPerksTest, ASirenComesEveryIntervalAndTauntsOnlyTheFirstEnemyInReach) {
    auto& jet = SpawnAs<Unit_SpaceJet>(Animals::SpaceJet,
                                       {.id = 1, .type = UnitTypes::Flying, .moveSpeed = 0.0f, .shoots = true}, true,
                                       {0, 0, 0});
    // A ground unit for the enemies to prefer, so that a later switch to the jet can only come
    // from the siren.
    Unit& decoy = SpawnPlain(Still(2), true, {0, 0, 5});
    Unit& far = SpawnPlain(Still(3), false, {-9, 0, 3});
    Unit& first = SpawnPlain(Still(4), false, {0, 0, 3});
    Unit& second = SpawnPlain(Still(5), false, {1, 0, 3});
    // The enemy called far is about 9.5 units away and so out of reach. The other two are at 3 and
    // about 3.2, both in reach, yet only one of them may be taunted.
    jet.perkRadius = 8.0f;
    jet.perkRepeatTime = 1.0f;
    jet.perkAudio = "Perk_Siren";
    battle->StartBattle();
    // Two frames let the units choose their first targets, which the siren then has to override.
    StepPhysics(2);
    ASSERT_EQ(first.TargetAnimal(), &decoy);  // a ground unit before a flying one
    // 0.94 s in, just before the first siren at 1 s. The next step of 0.2 s passes it.
    RunSeconds(0.9f);
    EXPECT_EQ(TriggeredPerks(), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(TriggeredPerks(), 1);
    EXPECT_EQ(first.TargetAnimal(), &jet);
    EXPECT_EQ(second.TargetAnimal(), &decoy);
    EXPECT_NE(far.TargetAnimal(), &jet);
    EXPECT_EQ(jet.nearbyAnimal.Get(), &first);
    EXPECT_EQ(PlayCount("Perk_Siren"), 1);
    EXPECT_TRUE(jet.sirenPFX->ActiveSelf());
    // The siren does not put the jet into its special state, unlike a perk that is played as an
    // animation of its own.
    EXPECT_NE(jet.currentState, AnimalStates::UsingSpecial);
    RunSeconds(1.0f);
    EXPECT_EQ(TriggeredPerks(), 2);
    // Deactivation must end the visible siren at once and also hold the clock, so two more periods
    // add nothing to the count.
    jet.Deactivate();
    EXPECT_FALSE(jet.sirenPFX->ActiveSelf());
    RunSeconds(2.0f);
    EXPECT_EQ(TriggeredPerks(), 2);
}

// The same tests run for both unit types, which share the way they choose a target. The shooter
// does not move, so distances stay as they were placed.
template <typename T>
class WeakestEnemyTargetingTest : public UnitTypeFixture {
protected:
    // Chosen at compile time from the class, so that the kind and the class passed to SpawnAs
    // match. A third type in the list would need its own branch here.
    static constexpr Animals Kind = std::is_same_v<T, Unit_ArmoredVehicle> ? Animals::ArmoredCar : Animals::BlackHawk;

    T& Shooter(bool isPlayer = true, int rank = 1) {
        return SpawnAs<T>(Kind, {.id = 1, .type = UnitTypes::Ranged, .moveSpeed = 0.0f, .shoots = true}, isPlayer,
                          {0, 0, 0}, rank);
    }
    // The health is written after the spawn, so the tests can use fractions and change it later.
    Unit& Enemy(int id, engine::Vector3 at, float health) {
        Unit& enemy = SpawnPlain(Still(id), false, at);
        enemy.health = health;
        return enemy;
    }
};

using WeakestEnemyTypes = ::testing::Types<Unit_ArmoredVehicle, Unit_BlackHawk>;
// In a typed test the fixture depends on the type parameter, so the tests reach its members
// through this-> and need the template keyword before SpawnAs.
TYPED_TEST_SUITE(WeakestEnemyTargetingTest, WeakestEnemyTypes);

TYPED_TEST(WeakestEnemyTargetingTest, ItAimsAtTheLowestWholeHealthWhateverTheDistanceTheFirstOfEqualsWinning) {
    auto& shooter = this->Shooter();
    this->Enemy(2, {0, 0, 2}, 50.9f);
    // Health is compared without its fraction: 50.9 counts as 50, and both 30.7 and 30.2 count as
    // 30. The tie goes to the one found first, although the other has slightly less, and although
    // the enemy with 50.9 is much nearer.
    Unit& firstWeakest = this->Enemy(3, {0, 0, 15}, 30.7f);
    this->Enemy(4, {0, 0, 18}, 30.2f);
    EXPECT_EQ(shooter.FindTarget(), &firstWeakest);
    EXPECT_TRUE(shooter.isTargetingWeakestEnemy);

    // An enemy shooter below its perk rank keeps to the nearest.
    auto& plain = this->template SpawnAs<TypeParam>(this->Kind, {.id = 5, .type = UnitTypes::Ranged, .shoots = true},
                                                      false, {0, 0, 18});
    // 2 units from the plain shooter, while the other player unit is 23 units away.
    Unit& nearest = this->SpawnPlain(this->Still(6), true, {0, 0, 16});
    this->SpawnPlain(this->Still(7, 10.0f), true, {0, 0, -5});
    EXPECT_EQ(plain.FindTarget(), &nearest);
    EXPECT_FALSE(plain.isTargetingWeakestEnemy);
}

TYPED_TEST(WeakestEnemyTargetingTest, ItKeepsATargetItsNextShotWouldTakeBelowZeroAndElseLooksAgainWithAMarker) {
    auto& shooter = this->Shooter();
    shooter.perkAudio = "Perk_Target";
    shooter.targetUpdateFrequency = 0.1f;
    // A shot of 15 would take the target from 12 to -3, so the shooter stays on it although a
    // weaker enemy with 5 is there.
    shooter.damage = 15.0f;
    Unit& target = this->Enemy(2, {0, 0, 3}, 12.0f);
    Unit& weaker = this->Enemy(3, {0, 0, 12}, 5.0f);
    shooter.SetTargetAnimal(&target);
    // Ten calls are enough to pass the update time of 0.1 s, so the shooter did reach the decision
    // and chose to keep its target.
    for (int i = 0; i < 10; ++i) shooter.Move();
    EXPECT_EQ(shooter.TargetAnimal(), &target);
    EXPECT_GE(shooter.targetUpdateTimer, shooter.targetUpdateFrequency);  // not reset: it tries again next time
    EXPECT_EQ(this->effects->EmitCount(FXTypes::HelicopterTarget), 0);

    // Now 20 - 15 = 5 is left after the next shot, so the target is no longer worth keeping. One
    // Move is enough, because the timer was left full.
    target.health = 20.0f;
    shooter.Move();
    EXPECT_EQ(shooter.TargetAnimal(), &weaker);
    EXPECT_EQ(shooter.targetUpdateTimer, 0.0f);
    EXPECT_EQ(this->effects->EmitCount(FXTypes::HelicopterTarget), 1);
    EXPECT_EQ(this->effects->Calls().back().position, weaker.Position());
    // Here lastTarget holds the marker's object and not the enemy unit.
    ASSERT_NE(shooter.lastTarget.Get(), nullptr);
    EXPECT_EQ(this->PlayCount("Perk_Target"), 1);

    // Aiming at the weakest, an attack plays the unit's attack effect.
    shooter.StartAttack();
    EXPECT_TRUE(shooter.attackFX->ActiveSelf());

    // Without a target the marker goes by the next frame.
    engine::GameObject* marker = shooter.lastTarget.Get();
    shooter.SetTargetAnimal(nullptr);
    this->StepPhysics();
    EXPECT_EQ(shooter.lastTarget.Get(), nullptr);
    EXPECT_FALSE(marker->ActiveSelf());
}

TYPED_TEST(WeakestEnemyTargetingTest, ItsMarkerGoesWithItsDeath) {
    auto& shooter = this->Shooter();
    // With an update time of 0 the first Move already looks for a target and places the marker.
    shooter.targetUpdateFrequency = 0.0f;
    Unit& target = this->Enemy(2, {0, 0, 3}, 50.0f);
    shooter.SetTargetAnimal(&target);
    shooter.Move();
    engine::GameObject* marker = shooter.lastTarget.Get();
    ASSERT_NE(marker, nullptr);
    // No frame is stepped after the death, so the marker has to go as part of the death itself.
    shooter.DieImmedietly();
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(shooter.lastTarget.Get(), nullptr);
}

TEST_F(TimedPerksTest, ATotemIsNeverATargetAndNeverMovesOrTurns) {
    UnitRecipe recipe = Still(1);
    recipe.type = UnitTypes::Totem;
    auto& totem = SpawnAs<Unit_Totem>(Animals::TotemAttack, recipe, true, {0, 0, 0});
    Unit& ally = SpawnPlain(Still(2), true, {0, 0, -12});
    // The enemy starts about 3 units from the totem and about 15 from the ally. Choosing by
    // distance alone would give it the totem.
    Unit& enemy = SpawnPlain({.id = 3, .moveSpeed = 3.0f}, false, {1, 0, 3});
    const engine::Quaternion facing = totem.GetTransform().Rotation();
    StepPhysics();  // the totem starts
    battle->StartBattle();
    EXPECT_FALSE(totem.Targetable());
    EXPECT_FALSE(totem.Agent()->Enabled());
    // Two seconds of walking at speed 3 take the enemy past the totem, and it must not be picked
    // in any frame on the way.
    for (int frame = 0; frame < 100; ++frame) {
        StepPhysics();
        ASSERT_NE(enemy.TargetAnimal(), &totem) << frame;
    }
    EXPECT_EQ(enemy.TargetAnimal(), &ally);
    EXPECT_EQ(totem.Position(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(totem.GetTransform().Rotation(), facing);
    // Ending a pause must not switch the agent on, since the totem keeps it off for good.
    totem.SetPaused(true);
    totem.SetPaused(false);
    EXPECT_FALSE(totem.Agent()->Enabled());
    EXPECT_EQ(totem.FindTarget(), &enemy);  // it still looks for its enemies, so a battle it outlives ends
}

TEST_F(TimedPerksTest, ATotemOnTheEnemySideLeavesTheBattleWithAnErrorLineSoTheBattleCanEnd) {
    UnitRecipe recipe = Still(1);
    recipe.type = UnitTypes::Totem;
    // The fifth value puts the totem in the enemy army, where it is the only unit. As totems
    // cannot be targeted, the battle would have no way to end.
    auto& totem = SpawnAs<Unit_Totem>(Animals::TotemSpikes, recipe, false, {0, 0, 4});
    SpawnPlain(Still(2), true, {0, 0, -4});
    battle->StartBattle();
    EXPECT_FALSE(battle->Drive().Contains(&totem, false));
    EXPECT_FALSE(totem.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Logged("[Unit_Totem] A totem stands in the player's army only"));
    // Two frames are enough for the battle to notice that the enemy army is empty and to give the
    // win to the player.
    StepPhysics(2);
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_TRUE(battle->LastOutcome()->playerWon);
}

}  // namespace
