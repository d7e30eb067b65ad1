/*
 * Fires attacks from the shooting unit types and compares what reaches the target with what the
 * perk should add. Most perks go through one table of cases and one fixed sequence: spawn, set the
 * target, act, count the shots in flight, let two seconds pass, then compare damage, stun, buffs,
 * sounds and effects. The single tests after it cover what a table row cannot express, such as
 * shell headings, rank and boss limits, target choice and a shooter that falls in mid-attack.
 * Chances are mostly set to 1 so that the outcome does not depend on a draw. Loops that reuse one
 * world put away the shots or armies of a finished case where they would disturb the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/animation/Animator.h"
#include "engine/core/di/Container.h"
#include "game/units/Projectile.h"
#include "game/units/ProjectilePool.h"
#include "game/units/buffs/BuffInstaller.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "game/units/perks/Unit_Ballistas.h"
#include "game/units/perks/Unit_BiPlane.h"
#include "game/units/perks/Unit_Cowboy.h"
#include "game/units/perks/Unit_Gangster.h"
#include "game/units/perks/Unit_RomanEmperor.h"
#include "game/units/perks/Unit_SpartanArcher.h"
#include "game/units/perks/Unit_Tank.h"
#include "tests/game/units/ProjectilePerkFixture.h"

namespace {

using testing_support::ProjectilePerkFixture;

// Stands in for the game's buff dispatcher and only writes down what it is asked to apply. HasBuff
// answers false for any unit, so a caller that asks first sees an unbuffed target.
class RecordingDispatcher final : public IBuffsDispatcher {
public:
    // A buff "slow" for 4 seconds on the unit with battleId 2 reads "2 slow 4". A buff given
    // without a duration ends in -1.
    std::vector<std::string> applied;
    void ApplyBuff(Unit& target, std::string_view buffId, std::optional<float> duration) override {
        applied.push_back(fmt::format("{} {} {}", target.battleId, buffId, duration.value_or(-1.0f)));
    }
    bool RemoveBuff(Unit&, std::string_view) override { return false; }
    [[nodiscard]] bool HasBuff(const Unit&, std::string_view) const override { return false; }
};

// The player's shooter stands at the origin and its enemy target 6 units ahead; the battle runs but
// neither joins it, so only the shot and the perk move anything.
struct ShotCase {
    // The table fills these fields with designated initialisers, which C++ accepts only in
    // declaration order. Moving a field here means reordering the rows that name it.
    std::string name{};
    Animals kind = Animals::Cowboy;
    std::string perk{};
    UnitTypes targetType = UnitTypes::Meelee;
    float targetHealth = 100.0f;
    // Either Shoot, StartAttack or a lambda that prepares the shooter first. It runs once the
    // target is set.
    std::function<void(Unit& shooter)> act{};
    int perks = 0;
    float targetDamage = 0.0f;  // the shooter's damage is 10
    int hitsByShooter = 0;      // hits that name the shooter (a shot's hit names no one)
    bool targetStunned = false;
    // The full list of expected buffs in order, without the target's id. A row that leaves it out
    // demands that no buff was applied.
    std::vector<std::string> buffs{};
    // Only the sounds named here are checked. A count of 0 demands silence, which is how a row
    // shows that a perk replaced the plain shot.
    std::vector<std::pair<std::string, int>> sounds{};
    int shotsInFlight = 0;      // right after the act
    float shooterHealthAfter = 100.0f;
    std::vector<std::pair<FXTypes, int>> worldEffects{};
};

// Named by its case in test listings.
void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

// The hit of an attack (its animation's event 0); StartAttack would add the animation's own.
void Shoot(Unit& shooter) { shooter.Attack(); }
// An attack's start; its animation fires the hit or the perk event as it plays.
void StartAttack(Unit& shooter) { shooter.StartAttack(); }

// The table is a static inside a function, so it is built at the first call. The suite
// registration runs during static initialisation and could otherwise read a table that is not
// built yet.
const std::vector<ShotCase>& ShotCases() {
    // The expected numbers follow from a damage of 10. The cowboy's bleed does 10 * 3 = 30, and
    // the archer's two shots do 20. The tank has three shells in flight but does only 10, because
    // the two extra ones go off to the sides. The biplane's target loses 5 because that is all the
    // health it had, and the plane ends at 40 + 0.25 * 100 = 65.
    static const std::vector<ShotCase> cases = {
        {.name = "CowboyBleedsInsteadOfShooting",
         .kind = Animals::Cowboy,
         .perk = R"({"chanceToBleed": 1, "bleedDamageMultiplier": 3, "perkAudio": "Perk_Cowboy"})",
         .act = StartAttack,
         .perks = 1, .targetDamage = 30.0f, .hitsByShooter = 1,
         .sounds = {{"Perk_Cowboy", 1}, {"SFX_Ranged", 0}}},
        {.name = "GangsterRendsWithItsDebuff",
         .kind = Animals::Gangster,
         .perk = R"({"chanceToRend": 1, "buffId": "slow", "debuffLength": 4})",
         .act = StartAttack,
         .perks = 1, .buffs = {"slow 4"}},
        {.name = "SpartanArcherShootsTwice",
         .kind = Animals::SpartanArchers,
         .perk = R"({"nutOffsetTime": 0.7, "perkAudio": "Perk_Double"})",
         .act = StartAttack,
         .perks = 1, .targetDamage = 20.0f, .sounds = {{"Perk_Double", 1}, {"SFX_Ranged", 2}}},
        {.name = "TankFiresAFan",
         .kind = Animals::Tank,
         .perk = R"({"chanceToUsePerk": 1, "extraProjectileCount": 2, "perkAudio": "Perk_Fan"})",
         .act = Shoot,
         .perks = 1, .targetDamage = 10.0f,
         .sounds = {{"Perk_Fan", 1}, {"SFX_RangedRocket", 1}, {"SFX_Ranged", 0}}, .shotsInFlight = 3},
        {.name = "BallistaBoltExplodesAndStuns",
         .kind = Animals::Ballistas,
         .perk = R"({"explosionRadius": 2, "explosionFX": "BarrelBurstMedium", "stunLevel": "Heavy", "chanceToStun": 1})",
         .act = Shoot, .perks = 1, .targetDamage = 10.0f, .targetStunned = true, .shotsInFlight = 1,
         .worldEffects = {{FXTypes::BarrelBurstMedium, 1}}},
        {.name = "BiPlaneHealsOnAKill",
         .kind = Animals::BiPlane,
         .perk = R"({"percentHealed": 0.25, "perkAudio": "Perk_Scavenge"})",
         .targetHealth = 5.0f,
         .act = [](Unit& u) { u.active = true; u.health = 40.0f; u.Attack(); },
         .perks = 1, .targetDamage = 5.0f, .sounds = {{"Perk_Scavenge", 1}, {"SFX_Ranged", 0}},
         .shotsInFlight = 1, .shooterHealthAfter = 65.0f},
        {.name = "RomanEmperorShoutsAtAFlyer",
         .kind = Animals::RomanEmperor,
         .perk = R"({"perkAudio": "Perk_Shout"})",
         .targetType = UnitTypes::Flying,
         .act = Shoot, .perks = 1, .targetDamage = 10.0f, .sounds = {{"Perk_Shout", 1}, {"SFX_Ranged", 1}},
         .shotsInFlight = 1, .worldEffects = {{FXTypes::Shout, 1}}},
        {.name = "RomanEmperorShootsPlainlyAtTheGround",
         .kind = Animals::RomanEmperor,
         .perk = R"({"perkAudio": "Perk_Shout"})",
         .act = Shoot, .perks = 0, .targetDamage = 10.0f, .sounds = {{"Perk_Shout", 0}, {"SFX_Ranged", 1}},
         .shotsInFlight = 1, .worldEffects = {{FXTypes::Shout, 0}}},
    };
    return cases;
}

// ProjectilePerkFixture is already a gtest fixture, so the parameter comes in through
// WithParamInterface and not through a second test base.
class RangedShotPerkTest : public ProjectilePerkFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(RangedShotPerkTest, TheShotAndItsPerk) {
    const ShotCase& c = GetParam();
    auto dispatcher = std::make_shared<RecordingDispatcher>();
    Unit& shooter = SpawnKind(c.kind, true, {0, 0, 0}, c.perk);
    Unit& target = Still(false, {0, 0, 6}, c.targetHealth, c.targetType);
    // Only the gangster takes a dispatcher, and it must have it before it acts. For the other
    // kinds the recorded list stays empty and is compared with an empty expectation.
    if (auto* gangster = dynamic_cast<Unit_Gangster*>(&shooter)) gangster->Construct(dispatcher);
    // Only the running flag is set here. The battle hands out no targets to these two, so the
    // target is given by hand.
    battle->SetBattleInProgress(true);
    shooter.SetTargetAnimal(&target);

    c.act(shooter);
    // Counted before time passes. An act that calls Attack has launched by now, while one that
    // calls StartAttack still waits for its animation and shows 0.
    EXPECT_EQ(projectiles->ActiveCount(), c.shotsInFlight);
    // Two seconds cover the attack animation, the archer's offset of 0.7 s and the flight over 6
    // units.
    RunSeconds(2.0f);

    EXPECT_EQ(PerksUsed(), c.perks);
    EXPECT_NEAR(c.targetHealth - target.health, c.targetDamage, 1e-3f);
    EXPECT_EQ(HitsOn(target, shooter.battleId), c.hitsByShooter);
    EXPECT_EQ(target.IsStunned(), c.targetStunned);
    std::vector<std::string> buffs;
    for (const std::string& applied : dispatcher->applied) {
        // Splits at the first space: "2 slow 4" gives "slow 4" for the row's list, and the "2"
        // must be the target's own id.
        buffs.push_back(applied.substr(applied.find(' ') + 1));
        EXPECT_EQ(applied.substr(0, applied.find(' ')), std::to_string(target.battleId));
    }
    EXPECT_EQ(buffs, c.buffs);
    for (const auto& [sound, count] : c.sounds) EXPECT_EQ(PlayCount(sound), count) << sound;
    for (const auto& [effect, count] : c.worldEffects) EXPECT_EQ(effects->EmitCount(effect), count) << engine::EnumName(effect);
    EXPECT_FLOAT_EQ(shooter.health, c.shooterHealthAfter);
}

// The row's name becomes part of the test's name, so gtest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ByType, RangedShotPerkTest, ::testing::ValuesIn(ShotCases()),
                         [](const ::testing::TestParamInfo<ShotCase>& row) { return row.param.name; });

class ShotPerkTest : public ProjectilePerkFixture {
protected:
    // The launched shells' headings in degrees about the vertical, clockwise from the line to the target
    // (straight ahead, +z), in launch order.
    std::vector<float> ShellHeadings() const {
        // The heading comes from the start and end points set at launch, so it can be read at once
        // without letting the shells fly.
        std::vector<float> headings;
        for (const Projectile* p : world.FindObjectsOfType<Projectile>()) {
            const engine::Vector3 d = p->endPos - p->startPos;
            // Passing x before z measures the angle from +z towards +x: a direction of (0, 1) in x
            // and z gives 0, and (0.26, 0.97) gives 15. Rounding to whole degrees lets the lists
            // be compared exactly.
            headings.push_back(std::round(std::atan2(d.x, d.z) * 57.29578f));
        }
        return headings;
    }
};

TEST_F(ShotPerkTest, ATanksFanSpreadsByItsStepAlternatingSides) {
    struct Case {
        int extra;
        std::vector<float> headings;
    };
    // The first shell goes straight at the target. The extra ones step out by 15 degrees and
    // change sides: the first to -15, the second to 15, the third to -30.
    for (const Case& c : {Case{2, {0, -15, 15}}, Case{3, {0, -15, 15, -30}}}) {
        SCOPED_TRACE(c.extra);
        auto& tank = dynamic_cast<Unit_Tank&>(SpawnKind(Animals::Tank, true, {0, 0, -10}));
        // The fields are set directly after the spawn, so the same unit type can be tried with
        // different counts. A chance of 1 makes the fan certain.
        tank.chanceToUsePerk = 1.0f;
        tank.extraProjectileCount = c.extra;
        Unit& target = Still(false, {0, 0, -4});
        tank.SetTargetAnimal(&target);
        tank.Attack();
        EXPECT_EQ(ShellHeadings(), c.headings);
        for (const Projectile* p : world.FindObjectsOfType<Projectile>()) {
            EXPECT_NEAR(engine::Vector3::Distance(p->startPos, p->endPos), 1.0f, 1e-4f);  // aimed one unit out
        }
        // Without this the shells of the first case would still be in flight and show up in the
        // headings of the second.
        projectiles->DisableAll();
    }
}

// The count and the rocket sound do not depend on a shell leaving the barrel, so a change that
// ties either of them to a launch breaks this test.
TEST_F(ShotPerkTest, ATankWithNoTargetCountsTheFanAndFiresNothing) {
    auto& tank = dynamic_cast<Unit_Tank&>(SpawnKind(Animals::Tank, true, {0, 0, 0}, R"({"chanceToUsePerk": 1})"));
    tank.Attack();
    EXPECT_EQ(PerksUsed(), 1);
    EXPECT_EQ(projectiles->ActiveCount(), 0);
    EXPECT_EQ(PlayCount("SFX_RangedRocket"), 1);
}

TEST_F(ShotPerkTest, EveryBallistaBoltExplodesButOnlyAUnitThatMayUseItsPerkAddsTheStun) {
    struct Case {
        std::string name;
        bool isPlayer;
        int rank;
        bool boss;
        bool stuns;
    };
    // The boss has rank 10 to show that a high rank does not lift the limit on bosses. The
    // player's ballista may use its perk at rank 1.
    for (const Case& c : {Case{"player", true, 1, false, true}, Case{"enemy below its perk rank", false, 2, false, false},
                          Case{"enemy boss", false, 10, true, false}}) {
        SCOPED_TRACE(c.name);
        auto& ballista = dynamic_cast<Unit_Ballistas&>(SpawnKind(Animals::Ballistas, c.isPlayer, {0, 0, 0},
                                                                 R"({"chanceToStun": 1})", c.rank, c.boss));
        Unit& target = Still(!c.isPlayer, {0, 0, 6});
        ballista.SetTargetAnimal(&target);
        ballista.Attack();
        const Projectile* bolt = ballista.currentProjectile.Get();
        // The launch must have left a bolt, since the next checks read its flags through this
        // pointer.
        ASSERT_NE(bolt, nullptr);
        EXPECT_TRUE(bolt->explodesOnImpact);
        // The player's case comes first and sets the flag. If the pool hands the same bolt out
        // again, the later cases also show that the flag does not carry over.
        EXPECT_EQ(bolt->stunOnImpact, c.stuns);
        projectiles->DisableAll();
    }
}

// The plane falls between its launch and the hit. With percentHealed at 1 a heal would fill its
// health completely, so a final health of 0 shows that none took place.
TEST_F(ShotPerkTest, ABiPlaneWhoseShotKillsAfterItFellDoesNotHeal) {
    Unit& plane = SpawnKind(Animals::BiPlane, true, {0, 0, 0}, R"({"percentHealed": 1})");
    Unit& target = Still(false, {0, 0, 6}, 5.0f);
    battle->SetBattleInProgress(true);
    plane.active = true;
    plane.SetTargetAnimal(&target);
    plane.Attack();
    plane.DieImmedietly();
    RunSeconds(2.0f);
    EXPECT_TRUE(target.Dead);
    EXPECT_EQ(plane.health, 0.0f);
    EXPECT_EQ(PerksUsed(), 0);
}

TEST_F(ShotPerkTest, ARomanEmperorTakesTheNearestEnemyFromItsPerkRank) {
    // The nearer enemy stands off the walkable field, so the usual choice passes it over for the other.
    struct Case {
        int rank;
        bool nearest;
    };
    // The emperor stands at z = 19, so the enemy off the field is 3 units away and the reachable
    // one 9. Rank 2 still makes the usual choice, and rank 3 is the first that takes the nearest.
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.rank);
        Unit& emperor = SpawnKind(Animals::RomanEmperor, true, {0, 0, 19}, "{}", c.rank);
        Unit& reachable = Still(false, {0, 0, 10});
        Unit& offTheField = Still(false, {0, 0, 0});
        offTheField.GetTransform().SetPosition({0, 0, 22});  // placed, it would be put back on the field
        EXPECT_EQ(emperor.FindTarget(), c.nearest ? &offTheField : &reachable);
        // Removes this case's units, so the next emperor does not find the enemies of the previous
        // rank.
        battle->EraseArmies();
    }
}

// Rank 5 is above the rank where the emperor starts to take the nearest enemy, so the perk's own
// choice is on trial. The hidden enemy is 2 units away and the visible one 5.
TEST_F(ShotPerkTest, ARomanEmperorPassesOverANearerEnemyItCannotTarget) {
    Unit& emperor = SpawnKind(Animals::RomanEmperor, true, {0, 0, 0}, "{}", 5);
    Unit& hidden = Still(false, {0, 0, 2});
    hidden.SetTargetable(false);
    Unit& visible = Still(false, {0, 0, 5});
    EXPECT_EQ(emperor.FindTarget(), &visible);
    visible.SetTargetable(false);
    EXPECT_EQ(emperor.FindTarget(), &hidden);  // none can be targeted: the nearest, as the usual choice does
}

TEST_F(ShotPerkTest, ASpartanArchersSecondShotComesAfterItsOffsetUnlessItFalls) {
    auto& archer = dynamic_cast<Unit_SpartanArcher&>(
        SpawnKind(Animals::SpartanArchers, true, {0, 0, 0}, R"({"nutOffsetTime": 0.1})"));
    Unit& target = Still(false, {0, 0, 6});
    archer.SetTargetAnimal(&target);
    engine::Animator& animator = *archer.AnimalAnimator();
    // Only the second shot's attack is left to play.
    archer.StartAttack();
    // Takes back the first shot's trigger, so a ranged sound counted later can only come from the
    // second shot.
    animator.ResetTrigger(Unit::AttackHash);
    EXPECT_TRUE(archer.doubleShotFX->ActiveSelf());
    // Three frames of 0.02 s make 0.06 s, which is short of the offset of 0.1 s, so the second
    // attack must not have been triggered yet.
    StepFrames(3, 0.02f);
    EXPECT_FALSE(animator.GetBool(Unit::AttackHash));
    // Long enough for the rest of the offset and for the attack clip to reach its shot.
    RunSeconds(0.6f);
    EXPECT_EQ(PlayCount("SFX_Ranged"), 1);

    archer.StartAttack();
    animator.ResetTrigger(Unit::AttackHash);
    // The archer falls while the second shot is still pending. The sound count must stay at the 1
    // left over from the first half.
    archer.DieImmedietly();
    RunSeconds(0.6f);
    EXPECT_EQ(PlayCount("SFX_Ranged"), 1);
}

TEST_F(ShotPerkTest, AnEnemyBelowItsPerkRankShootsPlainly) {
    for (Animals kind : {Animals::Cowboy, Animals::Gangster, Animals::SpartanArchers, Animals::Tank, Animals::Ballistas,
                         Animals::BiPlane, Animals::RomanEmperor}) {
        SCOPED_TRACE(engine::EnumName(kind));
        // One perk text serves the seven kinds. With the chances at 1, a perk that stays out does
        // so because of the rank and not because of a draw.
        Unit& shooter = SpawnKind(kind, false, {0, 0, 0},
                                  R"({"chanceToBleed": 1, "chanceToRend": 1, "chanceToUsePerk": 1, "chanceToStun": 1})");
        // A flying target meets the condition for the emperor's shout, so the rank is what holds
        // it back as well.
        Unit& target = Still(true, {0, 0, 6}, 5.0f, UnitTypes::Flying);
        shooter.SetTargetAnimal(&target);
        shooter.active = true;
        // StartAttack shows which animation was chosen, and Attack then launches the shot. The two
        // together give one plain projectile: no fan and no second shot.
        shooter.StartAttack();
        shooter.Attack();
        EXPECT_TRUE(shooter.AnimalAnimator()->GetBool(Unit::AttackHash));
        EXPECT_FALSE(shooter.AnimalAnimator()->GetBool(Unit::PerkHash));
        EXPECT_EQ(projectiles->ActiveCount(), 1);
        EXPECT_EQ(PerksUsed(), 0);
        projectiles->DisableAll();
        battle->EraseArmies();
    }
}

TEST_F(ShotPerkTest, AGangsterFindsTheScenesBuffsThroughItsContainer) {
    auto scene = engine::di::Container::Create();
    BuffInstaller().InstallBindings(*scene);
    // The factory receives its container at construction, so the fixture's own factory cannot be
    // reused. The new one starts without the game's classes, and they are set again before the
    // gangster is built.
    factory = std::make_unique<UnitFactory>(environment, scene);
    factory->unitClasses = &UnitClassRegistry::Game();
    Unit& gangster = SpawnKind(Animals::Gangster, true, {0, 0, 0},
                               R"({"chanceToRend": 1, "buffId": "slow", "debuffLength": 4})");
    Unit& target = Still(false, {0, 0, 6});
    gangster.SetTargetAnimal(&target);
    gangster.StartAttack();
    // Called by hand in place of the perk animation's event, which is where the debuff is applied.
    gangster.TriggerPerkEvent();
    // The buff is visible only if the gangster and this test resolved the same dispatcher from the
    // scene.
    EXPECT_TRUE(scene->Resolve<IBuffsDispatcher>()->HasBuff(target, "slow"));
    EXPECT_TRUE(dynamic_cast<Unit_Gangster&>(gangster).rendFX->ActiveSelf());
}

}  // namespace
