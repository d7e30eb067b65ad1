/*
 * Kills units whose perk fires at their death and checks what that does to the units around them.
 * The parametrised test takes its rows from DeathCases(), sets up the same scene for each and
 * compares the enemies' health and stun, the sounds and the effects about a second later. The
 * other tests take up single rules: who may use the perk, how long a cloud lasts, a death that is
 * taken over, the archer's muzzle flash and the reading of perk values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/di/Container.h"
#include "game/units/ToxicCloud.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/perks/Unit_CavemanArcher.h"
#include "game/units/perks/Unit_USMarine.h"
#include "game/units/perks/Unit_WoollyMammoth.h"
#include "tests/game/units/ProjectilePerkFixture.h"

namespace {

using testing_support::ProjectilePerkFixture;

// The player's unit dies (twice over) at the origin beside an ally, with one enemy at the edge of its
// reach of 2 and one beyond it.
struct DeathCase {
    // Used unchanged as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name{};
    Animals kind = Animals::WoollyMammoth;
    UnitTypes type = UnitTypes::Meelee;
    std::string perk{};
    float nearDamage = 0.0f;
    // Hits credited to the dead unit: the marine's explosion counts as its own hit, while the
    // cloud's damage is not put down to the archer.
    int nearHitsByTheDead = 0;
    bool nearStunned = false;
    float nearStunSeconds = 0.0f;
    std::vector<std::pair<std::string, int>> sounds{};
    std::vector<std::pair<FXTypes, int>> worldEffects{};
    bool friendlyDeathStillPlaying = true;
};

// Named by its case in test listings.
void PrintTo(const DeathCase& c, std::ostream* out) { *out << c.name; }

// Fields a row leaves out keep their defaults and are still checked, so the mammoth's row also
// expects no damage. An even 10 a second would take 11 in the 1.1 s the test runs; the cloud's
// expected 10.2 is one portion, and the later cloud test expects three of them, 30.6, after 3.1 s.
const std::vector<DeathCase>& DeathCases() {
    static const std::vector<DeathCase> cases = {
        {.name = "CavemanArcherLeavesADamageCloud",
         .kind = Animals::CavemanArcher,
         .type = UnitTypes::Ranged,
         .perk = R"({"toxicCloudDPS": 10, "toxicCloudRange": 2, "toxicCloudLifespan": 3,
                     "toxicCloudFX": "ToxicCloudSmall", "perkAudio": "Perk_Cloud"})",
         .nearDamage = 10.2f,
         .sounds = {{"Perk_Cloud", 1}},
         .worldEffects = {{FXTypes::ToxicCloudSmall, 1}}},
        {.name = "WoollyMammothStunsAroundIt",
         .kind = Animals::WoollyMammoth,
         .perk = R"({"stunLevel": "Heavy", "stunRange": 2, "onDeathFX": "StunBurst", "perkAudio": "Perk_Stomp"})",
         .nearStunned = true,
         .nearStunSeconds = 2.0f,
         .sounds = {{"Perk_Stomp", 1}},
         .worldEffects = {{FXTypes::StunBurst, 1}}},
        {.name = "USMarineExplodes",
         .kind = Animals::USMarine,
         .type = UnitTypes::Ranged,
         .perk = R"({"explosionRange": 2, "perkAudio": "Perk_Boom"})",
         .nearDamage = 10.0f,
         .nearHitsByTheDead = 1,
         .sounds = {{"Perk_Boom", 2}},
         .worldEffects = {{FXTypes::BarrelBurstMedium, 1}},
         .friendlyDeathStillPlaying = false},
    };
    return cases;
}

class DeathPerkTest : public ProjectilePerkFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathPerkTest, TheDeathAndItsPerkComeOnce) {
    const DeathCase& c = GetParam();
    Unit& dying = SpawnKind(c.kind, true, {0, 0, 0}, c.perk, 1, false, c.type);
    // Keeps the dying unit from being the last of its army, the case in which a marine's explosion
    // hurts no one.
    Still(true, {-3, 0, 0});
    Unit& near = Still(false, {0, 0, 2});
    Unit& far = Still(false, {0, 0, 2.5f});
    battle->SetBattleInProgress(true);

    dying.DieImmedietly();
    dying.DieImmedietly();  // a dead unit's death does nothing
    EXPECT_TRUE(dying.Dead);
    // Long enough for the cloud's first portion and shorter than the 2 s stun, so the near enemy
    // is still stunned when checked.
    RunSeconds(1.1f);

    EXPECT_EQ(PerksUsed(), 1);
    EXPECT_NEAR(100.0f - near.health, c.nearDamage, 0.05f);
    EXPECT_EQ(HitsOn(near, dying.battleId), c.nearHitsByTheDead);
    EXPECT_FLOAT_EQ(far.health, 100.0f);
    EXPECT_EQ(near.IsStunned(), c.nearStunned);
    if (c.nearStunned) {
        // This holds the whole length of the stun, not what is left of it: still 2 after 1.1 s.
        EXPECT_FLOAT_EQ(near.currentStunLength, c.nearStunSeconds);
    }
    EXPECT_FALSE(far.IsStunned());
    for (const auto& [sound, count] : c.sounds) EXPECT_EQ(PlayCount(sound), count) << sound;
    for (const auto& [effect, count] : c.worldEffects) EXPECT_EQ(effects->EmitCount(effect), count) << engine::EnumName(effect);
    EXPECT_EQ(PlayCount("SFX_FriendlyDeath"), 1);
    EXPECT_EQ(audio->IsPlaying("SFX_FriendlyDeath"), c.friendlyDeathStillPlaying);
}

INSTANTIATE_TEST_SUITE_P(ByType, DeathPerkTest, ::testing::ValuesIn(DeathCases()),
                         [](const ::testing::TestParamInfo<DeathCase>& row) { return row.param.name; });

class DeathPerkEdgeTest : public ProjectilePerkFixture {};

TEST_F(DeathPerkEdgeTest, AMarineThatWasTheLastOfItsArmyExplodesButHurtsNoOne) {
    Unit& marine = SpawnKind(Animals::USMarine, true, {0, 0, 0}, R"({"explosionRange": 5, "perkAudio": "Perk_Boom"})");
    // It stands at 1, well inside the range of 5, so distance is not what spares it.
    Unit& enemy = Still(false, {0, 0, 1});
    marine.DieImmedietly();
    EXPECT_EQ(PerksUsed(), 1);
    EXPECT_EQ(effects->EmitCount(FXTypes::BarrelBurstMedium), 1);
    EXPECT_EQ(PlayCount("Perk_Boom"), 2);
    EXPECT_FLOAT_EQ(enemy.health, 100.0f);
}

TEST_F(DeathPerkEdgeTest, AMammothThatMayNotUseItsPerkStunsNoOne) {
    struct Case {
        std::string name;
        int rank;
        bool boss;
    };
    // The two refusals are kept apart: the boss has the high rank of 10, so only being a boss can
    // stop it, while the other is no boss and is stopped by its rank of 2.
    for (const Case& c : {Case{"boss", 10, true}, Case{"enemy below its perk rank", 2, false}}) {
        SCOPED_TRACE(c.name);
        Unit& mammoth = SpawnKind(Animals::WoollyMammoth, false, {0, 0, 0}, R"({"stunRange": 5})", c.rank, c.boss,
                                  UnitTypes::Meelee);
        Unit& enemy = Still(true, {0, 0, 1});
        mammoth.DieImmedietly();
        EXPECT_TRUE(mammoth.Dead);
        EXPECT_FALSE(enemy.IsStunned());
        EXPECT_EQ(PerksUsed(), 0);
        // Empties the armies so that the second round does not meet units of the first.
        battle->EraseArmies();
    }
}

TEST_F(DeathPerkEdgeTest, ACavemanArchersCloudOutlivesItAndEndsWithTheBattle) {
    // The lifespan of 30 s is far longer than the test runs, so it cannot be what ends the cloud.
    Unit& archer = SpawnKind(Animals::CavemanArcher, false, {0, 0, 0},
                             R"({"toxicCloudDPS": 10, "toxicCloudRange": 2, "toxicCloudLifespan": 30})", 3);
    Unit& enemy = Still(true, {0, 0, 1});
    battle->SetBattleInProgress(true);
    archer.DieImmedietly();
    RunSeconds(3.1f);
    EXPECT_FALSE(archer.GetGameObject().ActiveSelf());
    EXPECT_NEAR(enemy.health, 100.0f - 30.6f, 0.1f);
    ASSERT_NE(world.FindObjectOfType<ToxicCloud>(), nullptr);
    battle->SetBattleInProgress(false);
    StepPhysics();
    EXPECT_EQ(world.FindObjectOfType<ToxicCloud>(), nullptr);
}

// Takes over the first death only.
class FirstDeathOverrider final : public IUnitDeathOverrider {
public:
    int asked = 0;
    // Counts the call before comparing: 1 == 1 takes the first death over, 2 == 1 lets the second
    // run its course.
    bool TryExecuteOverride() override { return ++asked == 1; }
};

TEST_F(DeathPerkEdgeTest, ThePerkFiresAlsoWhenADeathOverriderTakesTheDeathOver) {
    Unit& mammoth = SpawnKind(Animals::WoollyMammoth, true, {0, 0, 0}, R"({"stunRange": 2})", 1, false,
                              UnitTypes::Meelee);
    auto overrider = std::make_shared<FirstDeathOverrider>();
    // Injects the unit again with its own container and the kernel found there, so that only the
    // overrider is new.
    mammoth.Construct(mammoth.DiContainer(), mammoth.DiContainer()->TryResolve<IUnitBattleKernel>(), overrider);
    Unit& enemy = Still(false, {0, 0, 1});
    mammoth.DieImmedietly();
    EXPECT_FALSE(mammoth.Dead);
    EXPECT_TRUE(enemy.IsStunned());
    EXPECT_EQ(PerksUsed(), 1);
    // The first call left the unit alive, so this death is not ignored as a dead unit's would be,
    // and the perk is used a second time.
    mammoth.DieImmedietly();
    EXPECT_TRUE(mammoth.Dead);
    EXPECT_EQ(PerksUsed(), 2);
}

TEST_F(DeathPerkEdgeTest, ACavemanArchersMuzzleFlashShowsForItsTimeOnEveryShot) {
    auto& archer = dynamic_cast<Unit_CavemanArcher&>(
        SpawnKind(Animals::CavemanArcher, true, {0, 0, 0}, R"({"timeMuzzleFxActive": 0.3})"));
    archer.StartAttack();
    EXPECT_TRUE(archer.muzzleFlashFX->ActiveSelf());
    // The two checks fall 0.2 and 0.4 s after the shot, on either side of the 0.3 s set above.
    RunSeconds(0.2f);
    EXPECT_TRUE(archer.muzzleFlashFX->ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(archer.muzzleFlashFX->ActiveSelf());

    archer.StartAttack();
    // Activating cuts the flash short: no time has run since the shot, so its whole 0.3 s was
    // still to come.
    archer.Activate();
    EXPECT_FALSE(archer.muzzleFlashFX->ActiveSelf());
    EXPECT_EQ(archer.muzzleTimer, 0.0f);
}

TEST(DeathPerkValues, ValuesOfTheWrongKindKeepTheDefaultWithALine) {
    engine::ScopedLogCapture logs;
    Unit_WoollyMammoth mammoth;
    mammoth.ReadPerkValues(engine::Json::parse(R"({"stunRange": -1, "stunLevel": "Crushing", "perkAudio": 3})"));
    EXPECT_EQ(mammoth.stunRange, 0.0f);
    EXPECT_EQ(mammoth.stunLevel, StunLevels::Light);
    EXPECT_EQ(mammoth.perkAudio, "");
    // The lines come in the order stunLevel, stunRange, perkAudio, which is not their order in the
    // text above, so a change in the order of reading the values shows here.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "[Unit_WoollyMammoth] The perk value stunLevel must be a member name; keeping Light",
                  "[Unit_WoollyMammoth] The perk value stunRange must be a number of at least 0; keeping 0",
                  "[Unit_WoollyMammoth] The perk value perkAudio must be a text; keeping \"\""}));
}

}  // namespace
