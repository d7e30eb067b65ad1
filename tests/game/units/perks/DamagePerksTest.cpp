// The perks triggered by damage, by unit type: which blows a unit takes, and what they stir: a charm that
// turns the enemies aiming at it, a sideways leap, rage and a stomp that knocks the enemies around back.

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "game/units/perks/Unit_SabreTooth.h"
#include "game/units/perks/Unit_VikingRaiders.h"
#include "tests/game/units/perks/PerkUnitFixture.h"

namespace {

using testing_support::PerkUnitFixture;
using testing_support::SetNextDraw;

struct Blow {
    std::optional<float> draw = std::nullopt;  // the chance draw, when the blow comes to one
    UnitTypes type = UnitTypes::Meelee;
    bool projectile = false;  // a projectile's single hit, which skips the unit's reactions
    // Time run before the next blow. The default of 0.1 s puts a second blow inside a charm or
    // leap that the first one started, which is how the rows show that such a blow takes nothing.
    float secondsAfter = 0.1f;
};

struct DamageCase {
    std::string name;
    Animals kind;
    std::string perk;
    int friends;  // other units in its army
    std::vector<Blow> blows;  // of 10 each, from the foe
    std::vector<std::string> events;
    // Health at the end: the start health less 10 for each blow that the events list as a hit.
    float health;
    int perks;
    bool charmed = false;             // the enemies that aimed at the unit now aim at its (nearer) friend
    std::optional<float> xAfterLeap = std::nullopt;  // where the unit stands on the x axis at the end
    float startHealth = 100.0f;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest takes only letters, digits and underscores in a parameter's name, so every other
// character becomes an underscore: "leaps to -x" ends as "leaps_to__x". Two rows whose names
// differ only in punctuation would clash. The cast matters because isalnum is undefined for a
// negative char.
std::string TestName(const testing::TestParamInfo<DamageCase>& info) {
    std::string name;
    for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    return name;
}

class DamagePerkTest : public PerkUnitFixture, public testing::WithParamInterface<DamageCase> {};

// Only the unit under test takes part in the battle (the others stand still); it does not move, and the
// foe 2.5 away and another enemy 6 away both aim at it.
TEST_P(DamagePerkTest, BlowsAndWhatTheyStir) {
    const DamageCase& c = GetParam();
    battle->SetBattleInProgress(true);
    Unit& unit = SpawnUnit(c.kind, {.name = "unit", .perk = c.perk}, {.health = c.startHealth, .moveSpeed = 0.0f});
    // Stays null without friends, so a row that expects a charm needs at least one. At x 6 this
    // friend is nearer to the foe than the second one at x -9: about 6.5 against 9.3.
    Unit* friendUnit = c.friends > 0 ? &SpawnUnit(std::nullopt, {.name = "friend", .at = {6.0f, 0.0f, 0.0f}}) : nullptr;
    if (c.friends > 1) SpawnUnit(std::nullopt, {.name = "second friend", .at = {-9.0f, 0.0f, 0.0f}});
    const float facingTheUnit = 180.0f;
    Unit& foe = SpawnUnit(std::nullopt,
                          {.name = "foe", .isPlayer = false, .at = {0.0f, 0.0f, 2.5f}, .yawDegrees = facingTheUnit});
    Unit& far = SpawnUnit(std::nullopt,
                          {.name = "far", .isPlayer = false, .at = {0.0f, 0.0f, 6.0f}, .yawDegrees = facingTheUnit});
    unit.Activate();
    foe.SetTargetAnimal(&unit);
    far.SetTargetAnimal(&unit);
    // Taken after the set-up, so that events of spawning and activating stay out of the compared
    // list.
    const std::size_t from = EventCount();

    for (const Blow& blow : c.blows) {
        if (blow.draw) SetNextDraw(*blow.draw);
        if (blow.projectile) {
            (void)unit.DamageFinalHit(10.0f, &foe, blow.type);
        } else {
            unit.Damage(10.0f, &foe, blow.type);
        }
        RunSeconds(blow.secondsAfter);
    }
    RunSeconds(1.5f);

    EXPECT_EQ(EventsFrom(from), c.events);
    EXPECT_FLOAT_EQ(unit.health, c.health);
    EXPECT_EQ(TriggeredPerks(), c.perks);
    const Unit* aimedAt = c.charmed ? friendUnit : &unit;
    EXPECT_EQ(foe.TargetAnimal(), aimedAt);
    EXPECT_EQ(far.TargetAnimal(), aimedAt);
    // One effect for each enemy turned, and two enemies aim at the unit.
    EXPECT_EQ(effects->EmitCount(FXTypes::CharmMedium), c.charmed ? 2 : 0);
    if (c.xAfterLeap) {
        EXPECT_NEAR(unit.Position().x, *c.xAfterLeap, 0.1f);
    }
}

constexpr const char* sabre =
    R"({"chanceToRetreat": 1, "retreatDistance": 2.5, "timeForRetreat": 0.4,
        "retreatCurve": [{"time": 0, "value": 1.4}, {"time": 1, "value": 0.6}]})";
// Three blows add 30 rage. In the rows the first and third are 0.4 s apart, so at a drain of 4 a
// second 1.6 is lost and 28.4 remains, above the 25 a stomp needs. The radius of 3 takes in the
// foe at 2.5 and leaves out the enemy at 6, hence a single knockback event.
constexpr const char* viking =
    R"({"rageAmountAttackAdds": 10, "rageReductionRate": 4, "rageToUseStomp": 25, "stompRadius": 3})";

// A draw equal to the chance goes different ways by type: an alien with 0.5 against 0.5 does not
// charm, while a sabre-tooth with 1 against 1 leaps. A charming unit is hit before it charms and
// so ends at 90; a leaping one avoids the blow and stays at 100. In the last row only the first
// blow adds rage, leaving at most 10 of the 25 needed.
INSTANTIATE_TEST_SUITE_P(
    ByUnitType, DamagePerkTest,
    testing::Values(
        DamageCase{"an alien takes the blow, then charms and takes nothing until its perk event", Animals::Alien,
                   R"({"chanceToUsePerk": 0.5})", 1, {{0.1f}, {std::nullopt}},
                   {"Hit unit by foe 10", "unit UsingSpecial", "unit Moving"}, 90.0f, 1, true},
        DamageCase{"an alien alone in its army never charms", Animals::Alien, R"({"chanceToUsePerk": 1})", 0,
                   {{0.0f}, {0.0f}}, {"Hit unit by foe 10", "Hit unit by foe 10"}, 80.0f, 0},
        DamageCase{"a blow that kills an alien leaves no charm", Animals::Alien, R"({"chanceToUsePerk": 1})", 2,
                   {{0.0f}}, {"Hit unit by foe 10", "Death unit"}, 0.0f, 0, false, std::nullopt, 10.0f},
        DamageCase{"an alien above its chance takes blows plainly", Animals::Alien, R"({"chanceToUsePerk": 0.5})", 1,
                   {{0.5f}}, {"Hit unit by foe 10"}, 90.0f, 0},
        DamageCase{"resistance fighters charm alike, a ranged blow counting as melee", Animals::ResistanceFighters,
                   R"({"chanceToUsePerk": 0.5})", 1, {{0.1f, UnitTypes::Ranged}},
                   {"Hit unit by foe 10", "unit UsingSpecial", "unit Moving"}, 90.0f, 1, true},
        DamageCase{"a sabre-tooth dodges at a draw of exactly its chance of 1 and leaps to -x",
                   Animals::SabreToothTiger, sabre, 0, {{1.0f}}, {"unit UsingSpecial", "unit Moving"}, 100.0f, 1,
                   false, -2.55f},
        DamageCase{"a sabre-tooth takes no blow during its leap", Animals::SabreToothTiger, sabre, 0,
                   {{0.0f}, {std::nullopt}}, {"unit UsingSpecial", "unit Moving"}, 100.0f, 1, false, -2.55f},
        DamageCase{"a sabre-tooth above its chance takes the blow", Animals::SabreToothTiger,
                   R"({"chanceToRetreat": 0.2})", 0, {{0.5f}}, {"Hit unit by foe 10"}, 90.0f, 0, false, 0.0f},
        DamageCase{"a sabre-tooth that has died leaps no more", Animals::SabreToothTiger, R"({"chanceToRetreat": 0.2})",
                   0, {{0.5f}, {0.0f}}, {"Hit unit by foe 10", "Death unit"}, 0.0f, 0, false, 0.0f, 10.0f},
        DamageCase{"a projectile's single hit reaches a sabre-tooth past its dodge", Animals::SabreToothTiger, sabre,
                   0, {{std::nullopt, UnitTypes::Ranged, true}}, {"Hit unit by foe 10"}, 90.0f, 0, false, 0.0f},
        DamageCase{"three quick blows enrage a viking, whose stomp knocks back the enemies within its radius",
                   Animals::VikingRaiders, viking, 0,
                   {{std::nullopt, UnitTypes::Meelee, false, 0.2f}, {std::nullopt, UnitTypes::Meelee, false, 0.2f},
                    {std::nullopt}},
                   {"Hit unit by foe 10", "Hit unit by foe 10", "Hit unit by foe 10", "foe GettingKnockedBack"}, 70.0f,
                   1},
        DamageCase{"a ranged first blow starts a viking's rage", Animals::VikingRaiders, viking, 0,
                   {{std::nullopt, UnitTypes::Ranged, false, 0.2f}, {std::nullopt, UnitTypes::Meelee, false, 0.2f},
                    {std::nullopt}},
                   {"Hit unit by foe 10", "Hit unit by foe 10", "Hit unit by foe 10", "foe GettingKnockedBack"}, 70.0f,
                   1},
        DamageCase{"later ranged blows add no rage", Animals::VikingRaiders, viking, 0,
                   {{std::nullopt, UnitTypes::Meelee, false, 0.2f}, {std::nullopt, UnitTypes::Ranged, false, 0.2f},
                    {std::nullopt, UnitTypes::Ranged}},
                   {"Hit unit by foe 10", "Hit unit by foe 10", "Hit unit by foe 10"}, 70.0f, 0}),
    TestName);

class DamagePerkUnitTest : public PerkUnitFixture {};

// A leap to -x is followed by one back to +x, so the unit lands near -2.55, 0 and -2.55 again. The
// later checks allow 0.2 instead of 0.1, as small differences in each leap add up.
TEST_F(DamagePerkUnitTest, SuccessiveSabreToothLeapsAlternateSides) {
    battle->SetBattleInProgress(true);
    auto& sabreTooth = Spawn<Unit_SabreTooth>(Animals::SabreToothTiger, {.name = "sabre", .perk = sabre},
                                              {.moveSpeed = 0.0f});
    SpawnUnit(std::nullopt, {.name = "foe", .isPlayer = false, .at = {0.0f, 0.0f, 5.0f}});
    sabreTooth.Activate();
    std::vector<float> xs;
    for (int leap = 0; leap < 3; ++leap) {
        // No draw is scripted: the chance is 1 and even a draw of 1 dodges, so each blow starts a
        // leap.
        sabreTooth.Damage(10.0f, nullptr, UnitTypes::Meelee);
        EXPECT_TRUE(sabreTooth.AnimalAnimator()->GetBool(Unit::ChargingHash));
        // Twice the leap's 0.4 s. A blow that came before the leap had ended would start no new
        // one.
        RunSeconds(0.8f);
        EXPECT_FALSE(sabreTooth.AnimalAnimator()->GetBool(Unit::ChargingHash));
        xs.push_back(sabreTooth.Position().x);
    }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], -2.55f, 0.1f);
    EXPECT_NEAR(xs[1], 0.0f, 0.2f);
    EXPECT_NEAR(xs[2], -2.55f, 0.2f);
}

TEST_F(DamagePerkUnitTest, AVikingThatTakesThreeBlowsInASecondStompsOnTheThirdBlowsNextFrame) {
    battle->SetBattleInProgress(true);
    auto& raider = Spawn<Unit_VikingRaiders>(
        Animals::VikingRaiders,
        {.name = "viking", .perk = R"({"rageAmountAttackAdds": 10, "rageReductionRate": 1, "rageToUseStomp": 25})"},
        {.moveSpeed = 0.0f});
    SpawnUnit(std::nullopt, {.name = "foe", .isPlayer = false, .at = {0.0f, 0.0f, 2.0f}, .yawDegrees = 180.0f});
    raider.Activate();
    const engine::Animator& animator = *raider.AnimalAnimator();
    for (int blow = 0; blow < 3; ++blow) {
        // The wait comes before a blow and not after it, so no frame has run since the third when
        // the checks below read the rage: 30 less 0.8 s of drain at 1 a second, about 29.2.
        if (blow > 0) RunSeconds(0.4f);
        raider.Damage(10.0f, nullptr, UnitTypes::Meelee);
    }
    // The blow itself only raises the rage; the next frame finds it above 25, raises the perk flag
    // and sets the rage back to 0.
    EXPECT_FALSE(animator.GetBool(Unit::PerkHash));
    EXPECT_GT(raider.currentRage, 25.0f);
    StepPhysics();
    EXPECT_TRUE(animator.GetBool(Unit::PerkHash));
    EXPECT_EQ(raider.currentRage, 0.0f);
    RunSeconds(1.0f);  // the perk event
    EXPECT_EQ(effects->EmitCount(FXTypes::Shout), 1);
    EXPECT_TRUE(raider.stompFX->ActiveSelf());

    // The drain ended a frame after the stomp, so the next blow starts a new one from 0.
    raider.Damage(10.0f, nullptr, UnitTypes::Ranged);
    // A ranged blow counts here because no rage is running.
    EXPECT_NEAR(raider.currentRage, 10.0f, 0.1f);
    // That blow started the drain routine again, so the check below shows that death stops it, not
    // that it had already ended.
    raider.DieImmedietly();
    EXPECT_FALSE(raider.stompCounterRoutine);
}

}  // namespace
