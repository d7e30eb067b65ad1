// The melee attack perks by unit type: what an attack start becomes, and what the perk animation's events
// then do to the target and to those around it.

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "game/units/perks/Unit_LanceKnight.h"
#include "game/units/perks/Unit_Samurai.h"
#include "game/units/perks/Unit_SpartanArmy.h"
#include "tests/game/units/perks/PerkUnitFixture.h"

namespace {

using testing_support::PerkUnitFixture;
using testing_support::PerkUnitSetup;
using testing_support::SetNextDraw;

struct Foe {
    // Appears in the expected event strings, such as "Hit foe by unit 10".
    std::string name;
    engine::Vector3 at;
    // A yaw of 0 turns the foe's back to the unit; the robot's row uses it to get its blow doubled
    // from 15 to 30.
    float yawDegrees = 180.0f;  // facing the unit at the origin
};

const std::vector<Foe> oneFoe{{"foe", {0.0f, 0.0f, 1.5f}}};

// Both values other than Player make the unit an enemy. EnemyBelowPerkRank sets no rank of its
// own, so it rests on the fixture's default rank being too low for the perk.
enum class Side { Player, EnemyBelowPerkRank, Boss };

struct MeleeCase {
    std::string name;
    Animals kind;
    std::string perk;
    // Empty for the types whose perk hangs on something else: the knights templar use it on every
    // attack, the samurai on the first, the lance knight and the robot by how their enemies stand.
    std::optional<float> draw;  // the chance draw, for the types that draw
    // Must not be empty. In the pirate row, with a radius of 2.5, the foe at 1.5 and the one at
    // (1.5, 1), about 1.8 away, are hit, while the one at exactly 2.5 is not.
    std::vector<Foe> foes;      // the first is the target
    // The named animator flag must be up and the other one down; any other text would expect both
    // down.
    std::string trigger;        // "Perk" or "Attack"
    // Separate from the trigger: the lance knight and robot rows expect the perk animation with a
    // count of 0.
    int perks = 0;              // counted for the missions
    // The battle's events while the animation runs; not checked for bosses, whose stats are their own.
    std::optional<std::vector<std::string>> events;
    // Health starts 10 below full, so 10 is the most that can show. The T-rex gets half of its
    // bite of 10, which is 5; the spartan's share of full health is cut off at full and gives 10.
    float healed = 0.0f;       // the unit starts 10 below full health
    // At 0 the length is not checked, though a stun would still show as an extra event. The rows
    // expect 0.5 s for Light, 1 for Moderate and 2 for Heavy.
    float stunSeconds = 0.0f;  // of the target, when it is stunned
    Side side = Side::Player;
};

// GoogleTest accepts only letters, digits and underscores here, so "T-rex" becomes "T_rex". The
// names must still differ after that change.
std::string TestName(const testing::TestParamInfo<MeleeCase>& info) {
    std::string name;
    for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    return name;
}

void PrintTo(const MeleeCase& c, std::ostream* out) { *out << c.name; }

class MeleeAttackPerkTest : public PerkUnitFixture, public testing::WithParamInterface<MeleeCase> {};

// The unit strikes with an Attack modifier of +5, so its modified attack damage (15) reads apart from its
// plain damage (10) in the hits.
TEST_P(MeleeAttackPerkTest, AnAttackStartAndItsAnimation) {
    const MeleeCase& c = GetParam();
    PerkUnitSetup setup{.name = "unit", .perk = c.perk};
    setup.isPlayer = c.side == Side::Player;
    setup.boss = c.side == Side::Boss;
    Unit& unit = SpawnUnit(c.kind, setup);
    std::vector<Unit*> foes;
    for (const Foe& foe : c.foes) {
        // The foes go to the side opposite the unit's, so an enemy or boss unit faces player
        // units.
        foes.push_back(&SpawnUnit(std::nullopt, {.name = foe.name, .isPlayer = !setup.isPlayer, .at = foe.at,
                                                 .yawDegrees = foe.yawDegrees}));
    }
    unit.SetTargetAnimal(foes.front());
    unit.SetBuff(ModifiableAnimalStats::Attack, 5.0f, std::nullopt);
    // Leaves room for a heal to show; at full health a capped heal would change nothing.
    unit.health = unit.maxHealth - 10.0f;
    const std::size_t from = EventCount();

    // Set right before the attack, so that nothing in the set-up can use the draw up.
    if (c.draw) SetNextDraw(*c.draw);
    unit.StartAttack();
    const engine::Animator& animator = *unit.AnimalAnimator();
    // Read before any frame runs, so the flags show the choice StartAttack made and not a later
    // state of the animation.
    EXPECT_EQ(animator.GetBool(Unit::PerkHash), c.trigger == "Perk");
    EXPECT_EQ(animator.GetBool(Unit::AttackHash), c.trigger == "Attack");
    RunSeconds(1.5f);

    EXPECT_EQ(TriggeredPerks(), c.perks);
    // A row without events skips the health check too, which leaves the trigger and the perk count
    // as what the boss rows compare.
    if (c.events) {
        EXPECT_EQ(EventsFrom(from), *c.events);
        EXPECT_FLOAT_EQ(unit.health, unit.maxHealth - 10.0f + c.healed);
    }
    if (c.stunSeconds > 0.0f) {
        EXPECT_FLOAT_EQ(foes.front()->currentStunLength, c.stunSeconds);
    }
}

// It stands 15 behind the unit, which faces the target at z 1.5, and its yaw of 0 makes it face
// the unit's back.
const Foe behindTheTarget{"rear", {0.0f, 0.0f, -15.0f}, 0.0f};

// A hit of 10 is plain damage, as in the stuns and chomps; one of 15 carries the +5, as in the
// thrash, the ram, the kick and the double strike. A draw equal to the chance goes different ways
// by type: with 0 against 0 the anti-riot squad stuns but the spartan army does not chomp. The
// boss rows set up what would bring the perk, such as a chance of 1 with a draw of 0, and expect
// the plain attack all the same.
INSTANTIATE_TEST_SUITE_P(
    ByUnitType, MeleeAttackPerkTest,
    testing::Values(
        MeleeCase{"an anti-riot squad stuns at a draw of exactly its chance of 0", Animals::AntiRiotSquad,
                  R"({"chanceToStun": 0, "stunLevel": "Moderate"})", 0.0f, oneFoe, "Perk", 1,
                  std::vector<std::string>{"foe Stunned", "Hit foe by unit 10"}, 0.0f, 1.0f},
        MeleeCase{"persian spearmen stun below their chance", Animals::PersianSpearmen,
                  R"({"chanceToStun": 0.3, "stunLevel": "Light"})", 0.2f, oneFoe, "Perk", 1,
                  std::vector<std::string>{"foe Stunned", "Hit foe by unit 10"}, 0.0f, 0.5f},
        MeleeCase{"persian spearmen above their chance strike plainly", Animals::PersianSpearmen,
                  R"({"chanceToStun": 0.3})", 0.6f, oneFoe, "Attack", 0,
                  std::vector<std::string>{"Hit foe by unit 15"}},
        MeleeCase{"a spartan army never chomps at a chance of 0", Animals::SpartanArmy, R"({"chanceToChomp": 0})",
                  0.0f, oneFoe, "Attack", 0, std::vector<std::string>{"Hit foe by unit 15"}},
        MeleeCase{"a spartan chomp bites for plain damage and heals a share of full health up to full",
                  Animals::SpartanArmy, R"({"chanceToChomp": 0.25, "percentHealed": 0.25, "basedOnHealth": true})",
                  0.1f, oneFoe, "Perk", 1, std::vector<std::string>{"Hit foe by unit 10"}, 10.0f},
        MeleeCase{"a T-rex chomp heals a share of its damage", Animals::Trex,
                  R"({"chanceToChomp": 0.5, "percentHealed": 0.5, "basedOnHealth": false})", 0.2f, oneFoe, "Perk", 1,
                  std::vector<std::string>{"Hit foe by unit 10"}, 5.0f},
        MeleeCase{"a pirate thrash hits every enemy strictly within its radius", Animals::PirateCrew,
                  R"({"chanceToThrash": 1, "thrashRadius": 2.5})", 0.5f,
                  {{"foe", {0.0f, 0.0f, 1.5f}}, {"side", {1.5f, 0.0f, 1.0f}}, {"edge", {0.0f, 0.0f, -2.5f}}}, "Perk",
                  1, std::vector<std::string>{"Hit foe by unit 15", "Hit side by unit 15"}},
        MeleeCase{"a knights templar strikes twice through its perk clip on every attack", Animals::KnightsTemplar,
                  "{}", std::nullopt, oneFoe, "Perk", 1,
                  std::vector<std::string>{"Hit foe by unit 15", "Hit foe by unit 15"}},
        MeleeCase{"a lance knight kicks an enemy far behind it as it strikes its target", Animals::LanceKnight, "{}",
                  std::nullopt, {oneFoe.front(), behindTheTarget}, "Perk", 0,
                  std::vector<std::string>{"Hit foe by unit 15", "Hit rear by unit 15"}},
        MeleeCase{"a lance knight with no one behind it strikes plainly", Animals::LanceKnight, "{}", std::nullopt,
                  {oneFoe.front(), {"aside", {3.0f, 0.0f, 1.5f}}}, "Attack", 0,
                  std::vector<std::string>{"Hit foe by unit 15"}},
        MeleeCase{"a robot striking a target that faces its way hits double", Animals::Robot,
                  R"({"behindAngleTolerance": 45})", std::nullopt, {{"foe", {0.0f, 0.0f, 1.5f}, 0.0f}}, "Perk", 0,
                  std::vector<std::string>{"Hit foe by unit 30"}},
        MeleeCase{"a robot facing its target head-on strikes plainly", Animals::Robot,
                  R"({"behindAngleTolerance": 45})", std::nullopt, oneFoe, "Attack", 0,
                  std::vector<std::string>{"Hit foe by unit 15"}},
        MeleeCase{"a samurai's first attack rams: a blow, a knockback, then a stun", Animals::Samurai,
                  R"({"ramStunLevel": "Heavy"})", std::nullopt, oneFoe, "Perk", 1,
                  std::vector<std::string>{"Hit foe by unit 15", "foe GettingKnockedBack", "foe Stunned"}, 0.0f, 2.0f},
        MeleeCase{"an enemy pirate crew below its perk rank never thrashes", Animals::PirateCrew,
                  R"({"chanceToThrash": 1})", 0.0f, oneFoe, "Attack", 0,
                  std::vector<std::string>{"Hit foe by unit 15"}, 0.0f, 0.0f, Side::EnemyBelowPerkRank},
        MeleeCase{"boss anti-riot squad", Animals::AntiRiotSquad, R"({"chanceToStun": 1})", 0.0f, oneFoe, "Attack",
                  0, std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss persian spearmen", Animals::PersianSpearmen, R"({"chanceToStun": 1})", 0.0f, oneFoe,
                  "Attack", 0, std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss pirate crew", Animals::PirateCrew, R"({"chanceToThrash": 1})", 0.0f, oneFoe, "Attack", 0,
                  std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss spartan army", Animals::SpartanArmy, R"({"chanceToChomp": 1})", 0.0f, oneFoe, "Attack", 0,
                  std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss T-rex", Animals::Trex, R"({"chanceToChomp": 1})", 0.0f, oneFoe, "Attack", 0, std::nullopt,
                  0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss knights templar", Animals::KnightsTemplar, "{}", std::nullopt, oneFoe, "Attack", 0,
                  std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss lance knight", Animals::LanceKnight, "{}", std::nullopt, {oneFoe.front(), behindTheTarget},
                  "Attack", 0, std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss robot", Animals::Robot, "{}", std::nullopt, {{"foe", {0.0f, 0.0f, 1.5f}, 0.0f}}, "Attack", 0,
                  std::nullopt, 0.0f, 0.0f, Side::Boss},
        MeleeCase{"boss samurai", Animals::Samurai, "{}", std::nullopt, oneFoe, "Attack", 0, std::nullopt, 0.0f, 0.0f,
                  Side::Boss}),
    TestName);

class MeleePerkUnitTest : public PerkUnitFixture {};

TEST_F(MeleePerkUnitTest, ASamuraiRamsOncePerBattleItJoins) {
    auto& samurai = Spawn<Unit_Samurai>(Animals::Samurai, {.name = "samurai"});
    Unit& foe = SpawnUnit(std::nullopt, {.name = "foe", .isPlayer = false, .at = {0.0f, 0.0f, 1.5f}});
    samurai.SetTargetAnimal(&foe);
    engine::Animator& animator = *samurai.AnimalAnimator();
    // Both triggers are cleared first: no frame runs between the attacks, so one left up by the
    // last attack would be read as this one's.
    const auto startAttack = [&] {
        animator.ResetTrigger(Unit::PerkHash);
        animator.ResetTrigger(Unit::AttackHash);
        samurai.StartAttack();
        return animator.GetBool(Unit::PerkHash) ? "Perk" : animator.GetBool(Unit::AttackHash) ? "Attack" : "none";
    };
    EXPECT_STREQ(startAttack(), "Perk");
    EXPECT_STREQ(startAttack(), "Attack");
    EXPECT_STREQ(startAttack(), "Attack");
    // Joining and leaving one battle makes the ram ready again.
    samurai.Activate();
    samurai.Deactivate();
    EXPECT_STREQ(startAttack(), "Perk");
}

TEST_F(MeleePerkUnitTest, AChompsHealEffectFliesFromTheVictimToTheUnitAndComesBackUnderIt) {
    auto& spartan = Spawn<Unit_SpartanArmy>(
        Animals::SpartanArmy, {.name = "spartan", .perk = R"({"chanceToChomp": 1, "healMoveTime": 0.2})"});
    Unit& foe = SpawnUnit(std::nullopt, {.name = "foe", .isPlayer = false, .at = {0.0f, 0.0f, 4.0f}});
    spartan.SetTargetAnimal(&foe);
    engine::GameObject& heal = *spartan.healFX.Get();
    const engine::Vector3 destination = spartan.healFXDestination->GetTransform().Position();
    ASSERT_EQ(heal.Parent(), &spartan.GetGameObject());
    EXPECT_FALSE(spartan.chompFX->ActiveSelf());

    SetNextDraw(0.5f);
    spartan.StartAttack();
    EXPECT_TRUE(spartan.chompFX->ActiveSelf());
    EXPECT_EQ(heal.Parent(), nullptr) << "it flies free of the unit";
    EXPECT_TRUE(heal.ActiveSelf());
    EXPECT_EQ(heal.GetTransform().Position(), foe.Position());
    StepPhysics(5);  // each frame adds its time to the flight: 0.1 of 0.2 s flown
    // Halfway in time is halfway in distance between the victim and the destination on the unit,
    // so the flight runs at an even pace.
    EXPECT_NEAR(heal.GetTransform().Position().z, (foe.Position().z + destination.z) / 2.0f, 1e-3f);
    // That makes 0.3 s in all, past the 0.2 s of the flight, so the effect is hidden and hangs
    // under the unit again.
    StepPhysics(10);
    EXPECT_FALSE(heal.ActiveSelf());
    EXPECT_EQ(heal.Parent(), &spartan.GetGameObject());

    // Leaving the battle mid-flight brings it back at once.
    SetNextDraw(0.5f);
    spartan.StartAttack();
    ASSERT_EQ(heal.Parent(), nullptr);
    // This test never calls Activate, so the flag is set by hand for the unit to leave the battle
    // as an active one does.
    spartan.active = true;
    spartan.Deactivate();
    EXPECT_FALSE(heal.ActiveSelf());
    EXPECT_EQ(heal.Parent(), &spartan.GetGameObject());

    // A unit destroyed mid-flight takes the free effect with it.
    SetNextDraw(0.5f);
    spartan.StartAttack();
    // Copied out of the unit, because spartan refers to an object that is gone after the step
    // below. The handle can still be asked then, and gives null once the effect is destroyed.
    const engine::Handle<engine::GameObject> flying = spartan.healFX;
    engine::World::Destroy(&spartan.GetGameObject());
    StepPhysics();
    EXPECT_EQ(flying.Get(), nullptr);
}

// A target that dies between the attack's start and the perk event is not stunned, pushed or fed on.
TEST_F(MeleePerkUnitTest, APerkEventLeavesATargetThatHasDiedAlone) {
    struct Case {
        Animals kind;
        std::string perk;
        float foeHealth;
        bool diesBeforeTheEvent;
        std::vector<std::string> events;
    };
    // Units of earlier rounds are not cleared away, so each round stands 8 further along x, at
    // -12, -4 and 4, apart from the ones before it.
    float x = -12.0f;
    for (const Case& c : {Case{Animals::AntiRiotSquad, R"({"chanceToStun": 1})", 100.0f, true, {}},
                          Case{Animals::SpartanArmy, R"({"chanceToChomp": 1, "basedOnHealth": true})", 100.0f, true,
                               {}},
                          Case{Animals::Samurai, "{}", 15.0f, false, {"Hit foe by unit 15", "Death foe"}}}) {
        SCOPED_TRACE(engine::EnumName(c.kind));
        Unit& unit = SpawnUnit(c.kind, {.name = "unit", .at = {x, 0.0f, 0.0f}});
        Unit& foe = SpawnUnit(std::nullopt, {.name = "foe", .isPlayer = false, .at = {x, 0.0f, 1.5f}},
                              {.health = c.foeHealth});
        x += 8.0f;
        unit.SetTargetAnimal(&foe);
        unit.SetBuff(ModifiableAnimalStats::Attack, 5.0f, std::nullopt);
        unit.health = 50.0f;
        SetNextDraw(0.0f);
        unit.StartAttack();
        if (c.diesBeforeTheEvent) foe.DieImmedietly();
        // Counted after the early death, which therefore stays out of the list. The samurai's foe
        // dies in the ram itself: the blow of 10 + 5 takes all of its 15 health, so the hit and
        // the death are listed, and no knockback or stun follows.
        const std::size_t from = EventCount();
        RunSeconds(1.5f);
        EXPECT_EQ(EventsFrom(from), c.events);
        EXPECT_EQ(foe.currentState, AnimalStates::Idle);
        EXPECT_EQ(unit.health, 50.0f);
    }
}

TEST_F(MeleePerkUnitTest, TheTRexRoarsOnItsAttackClipsSoundEventUntilItIsDisabled) {
    auto& trex = Spawn<Unit_TRex>(Animals::Trex, {.name = "trex", .perk = R"({"chanceToChomp": 0})"});
    Unit& foe = SpawnUnit(std::nullopt, {.name = "foe", .isPlayer = false, .at = {0.0f, 0.0f, 1.5f}});
    trex.SetTargetAnimal(&foe);
    trex.StartAttack();
    RunSeconds(0.2f);
    EXPECT_EQ(PlayCount("SFX_TRex"), 1);
    EXPECT_TRUE(audio->IsPlaying("SFX_TRex"));
    // The roar is still playing at this point, as the check above makes sure, so its end comes
    // from switching the object off.
    trex.GetGameObject().SetActive(false);
    EXPECT_FALSE(audio->IsPlaying("SFX_TRex"));
    EXPECT_TRUE(trex.attackSfx.empty());
}

TEST_F(MeleePerkUnitTest, ALanceKnightStrikesInAnyFacingOnlyInBattlesWhereItMayUseItsPerk) {
    auto& knight = Spawn<Unit_LanceKnight>(Animals::LanceKnight, {.name = "knight"});
    knight.Activate();
    EXPECT_TRUE(knight.canAttackAnyFacing);
    knight.Deactivate();
    // The same pooled knight, now an enemy below its perk rank.
    knight.PrefabContainer()->Reset(false, 1, -1, UnitBehaviour::Default);
    // The flag is decided anew at each activation. Using the same object again is the point: a
    // knight that kept the flag from its first battle would fail the check below.
    knight.Activate();
    EXPECT_FALSE(knight.canAttackAnyFacing);
}

}  // namespace
