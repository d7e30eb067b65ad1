// Perk values from the unit files: what a value that breaks its rule does, and that the shipped files give
// each perk unit type its class and values that fit its role.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/units/AnimalsContainer.h"
#include "game/units/perks/Unit_Alien.h"
#include "game/units/perks/Unit_AntiRiotSquad.h"
#include "game/units/perks/Unit_KnightsTemplar.h"
#include "game/units/perks/Unit_LanceKnight.h"
#include "game/units/perks/Unit_PirateCrew.h"
#include "game/units/perks/Unit_Robot.h"
#include "game/units/perks/Unit_SabreTooth.h"
#include "game/units/perks/Unit_Samurai.h"
#include "game/units/perks/Unit_SpartanArmy.h"
#include "game/units/perks/Unit_VikingRaiders.h"
#include "tests/game/units/perks/PerkUnitFixture.h"

namespace {

using testing_support::PerkUnitFixture;

// The tests here lean on the fixture's SetUp, which points the factory at
// UnitClassRegistry::Game(). The dynamic_casts below need that, since they expect a built unit to
// have its kind's own class.
class PerkValuesTest : public PerkUnitFixture {};

// A case spawns one unit from a perk text with at least one bad value, then checks two things: the
// log names the value and its rule, and the field still holds its default.
TEST_F(PerkValuesTest, AValueThatBreaksItsRuleKeepsTheDefaultWithOneLine) {
    struct Case {
        Animals kind;
        std::string perk;
        // These lines are looked for one by one, so a case lists what must be logged and the check
        // does not count other lines.
        std::vector<std::string> lines;
        // The predicates cast to a reference, so a unit of the wrong class throws std::bad_cast
        // and fails the test instead of returning false.
        std::function<bool(const Unit&)> keptDefault;
    };
    // The zero for "retreatDistance" shows that "above 0" excludes 0 itself, while "stompRadius"
    // may be 0 and needs -1 to fail. The last case mixes a misspelt name, a number where a text
    // belongs and a good value: the 0.4 for "chanceToChomp" must still be taken, so one bad value
    // does not spoil the others in the same object.
    const std::vector<Case> cases{
        {Animals::SabreToothTiger, R"({"retreatDistance": 0, "timeForRetreat": -1})",
         {R"([Unit_SabreTooth] Perk value "retreatDistance" must be a number above 0; the default is kept)",
          R"([Unit_SabreTooth] Perk value "timeForRetreat" must be a number above 0; the default is kept)"},
         [](const Unit& u) {
             const auto& s = dynamic_cast<const Unit_SabreTooth&>(u);
             return s.retreatDistance == 2.5f && s.timeForRetreat == 0.4f;
         }},
        {Animals::SabreToothTiger, R"({"retreatCurve": [{"time": 0}]})",
         {R"([Unit_SabreTooth] Perk value "retreatCurve" must be a curve of one key or more; the default is kept)"},
         [](const Unit& u) { return dynamic_cast<const Unit_SabreTooth&>(u).retreatCurve.Evaluate(0.5f) == 1.0f; }},
        {Animals::AntiRiotSquad, R"({"stunLevel": "Huge"})",
         {R"([Unit_AntiRiotSquad] Perk value "stunLevel" must be one of Light, Moderate, Heavy; the default is kept)"},
         [](const Unit& u) { return dynamic_cast<const Unit_AntiRiotSquad&>(u).stunLevel == StunLevels::Light; }},
        {Animals::SpartanArmy, R"({"basedOnHealth": 1})",
         {R"([Unit_SpartanArmy] Perk value "basedOnHealth" must be true or false; the default is kept)"},
         [](const Unit& u) { return !dynamic_cast<const Unit_SpartanArmy&>(u).basedOnHealth; }},
        {Animals::PirateCrew, R"({"thrashRadius": "far"})",
         {R"([Unit_PirateCrew] Perk value "thrashRadius" must be a number; the default is kept)"},
         [](const Unit& u) { return dynamic_cast<const Unit_PirateCrew&>(u).thrashRadius == 2.5f; }},
        {Animals::VikingRaiders, R"({"stompRadius": -1})",
         {R"([Unit_VikingRaiders] Perk value "stompRadius" must be a number of at least 0; the default is kept)"},
         [](const Unit& u) { return dynamic_cast<const Unit_VikingRaiders&>(u).stompRadius == 3.0f; }},
        {Animals::Trex, R"({"chanceToChmop": 0.3, "perkAudio": 5, "chanceToChomp": 0.4})",
         {R"([Unit_TRex] Perk value "perkAudio" must be a text; the default is kept)",
          R"([Unit_TRex] Unknown perk values are ignored: "chanceToChmop")"},
         [](const Unit& u) { return u.perkAudio.empty() && dynamic_cast<const Unit_TRex&>(u).chanceToChomp == 0.4f; }},
    };
    // The units stay in the world after their case, so each gets its own spot: seven cases run
    // from x = -15 to x = 9.
    float x = -15.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perk);
        // The log is cleared before the spawn because the perk values are read during it. Without
        // this, a line left by an earlier case could satisfy a later one.
        logs.Sink().Clear();
        Unit& unit = SpawnUnit(c.kind, {.name = "unit", .perk = c.perk, .at = {x, 0.0f, 0.0f}});
        x += 4.0f;
        for (const std::string& line : c.lines) EXPECT_TRUE(logs.Sink().Contains(line)) << line;
        EXPECT_TRUE(c.keptDefault(unit));
    }
}

// The shipped unit files, read as the game reads them: each kind gets its class and values that fit the
// type's role, and nothing in them is wrong or unknown.
TEST_F(PerkValuesTest, EveryShippedPerkUnitFileGivesItsTypeItsValuesWithoutAnErrorLine) {
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->Initialise();
    // What the catalogue logged while loading is dropped here, so the check at the end covers the
    // lines that come from building the units.
    logs.Sink().Clear();
    // A shipped chance must be able to happen and must not be the usual outcome: 0 fails, 0.5
    // passes and 0.6 fails.
    const auto chance = [](float c) { return c > 0.0f && c <= 0.5f; };
    // A blow of the unit's own reach on a unit of its own size, centre to centre.
    const auto reach = [](const UnitTemplate& t) { return 2.0f * t.agentRadius + t.baseAttackRange; };
    // The check also gets the kind's template, so a perk radius can be measured against that
    // unit's own size and attack range.
    struct Case {
        Animals kind;
        std::function<void(Unit&, const UnitTemplate&)> check;
    };
    // Where a case only casts and discards the result, the cast is the whole check: it throws if
    // the registry gave the kind another class. The lambdas hold chance and reach by reference,
    // which works because the table is used up before this test returns.
    const std::vector<Case> cases{
        {Animals::AntiRiotSquad,
         [&](Unit& u, const UnitTemplate&) { EXPECT_TRUE(chance(dynamic_cast<Unit_AntiRiotSquad&>(u).chanceToStun)); }},
        {Animals::PersianSpearmen,
         [&](Unit& u, const UnitTemplate&) {
             EXPECT_TRUE(chance(dynamic_cast<Unit_PersianSpearmen&>(u).chanceToStun));
         }},
        {Animals::PirateCrew,
         [&](Unit& u, const UnitTemplate& t) {
             auto& pirate = dynamic_cast<Unit_PirateCrew&>(u);
             EXPECT_TRUE(chance(pirate.chanceToThrash));
             // With an agentRadius of 0.5 and a baseAttackRange of 1, reach gives 2 * 0.5 + 1 = 2,
             // so a thrashRadius of exactly 2 fails and 2.1 passes.
             EXPECT_GT(pirate.thrashRadius, reach(t)) << "a thrash reaches the target it is swung at";
         }},
        {Animals::SpartanArmy,
         [&](Unit& u, const UnitTemplate&) {
             auto& spartan = dynamic_cast<Unit_SpartanArmy&>(u);
             EXPECT_TRUE(chance(spartan.chanceToChomp));
             EXPECT_GT(spartan.percentHealed, 0.0f);
         }},
        {Animals::Trex,
         [&](Unit& u, const UnitTemplate&) { EXPECT_TRUE(chance(dynamic_cast<Unit_TRex&>(u).chanceToChomp)); }},
        {Animals::KnightsTemplar, [](Unit& u, const UnitTemplate&) { (void)dynamic_cast<Unit_KnightsTemplar&>(u); }},
        {Animals::LanceKnight, [](Unit& u, const UnitTemplate&) { (void)dynamic_cast<Unit_LanceKnight&>(u); }},
        {Animals::Robot,
         [](Unit& u, const UnitTemplate&) {
             const float tolerance = dynamic_cast<Unit_Robot&>(u).behindAngleTolerance;
             // Both ends are excluded, so a tolerance of 0 or of 90 degrees fails.
             EXPECT_TRUE(tolerance > 0.0f && tolerance < 90.0f) << tolerance;
         }},
        {Animals::Samurai, [](Unit& u, const UnitTemplate&) { (void)dynamic_cast<Unit_Samurai&>(u); }},
        {Animals::Alien,
         [&](Unit& u, const UnitTemplate&) { EXPECT_TRUE(chance(dynamic_cast<Unit_Alien&>(u).chanceToUsePerk)); }},
        {Animals::ResistanceFighters,
         [&](Unit& u, const UnitTemplate&) {
             EXPECT_TRUE(chance(dynamic_cast<Unit_ResistanceFighters&>(u).chanceToUsePerk));
         }},
        {Animals::SabreToothTiger,
         [&](Unit& u, const UnitTemplate&) {
             auto& sabreTooth = dynamic_cast<Unit_SabreTooth&>(u);
             EXPECT_TRUE(chance(sabreTooth.chanceToRetreat));
             // Only the curve's value at time 0 is held to a rule here; the rest of its shape is
             // free.
             EXPECT_GT(sabreTooth.retreatCurve.Evaluate(0.0f), 0.0f);
         }},
        {Animals::VikingRaiders,
         [&](Unit& u, const UnitTemplate& t) {
             auto& raider = dynamic_cast<Unit_VikingRaiders&>(u);
             EXPECT_GT(raider.stompRadius, reach(t));
             // If a blow adds 10 rage, the threshold must be above 20. At exactly 20 the second
             // blow would already reach it.
             EXPECT_GT(raider.rageToUseStomp, 2.0f * raider.rageAmountAttackAdds) << "no stomp from two blows";
         }},
    };
    // Thirteen kinds spaced 2.5 apart fill the row from x = -15 to x = 15.
    float x = -15.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.kind));
        const UnitData* data = catalogue->FindAnimal(engine::ToUnderlying(c.kind));
        // This must stop the test, because the next statement dereferences the entry. The kinds
        // after a missing one are then not checked.
        ASSERT_NE(data, nullptr);
        // The unit is built but not deployed, so it joins no army and what it logs comes from its
        // construction and its values.
        Unit& unit = *factory->BuildSquad(world, *data, {x, 0.0f, 0.0f}).GetAnimalScript();
        x += 2.5f;
        c.check(unit, data->animal.unit);
        EXPECT_FALSE(unit.perkAudio.empty());
    }
    // The log was not cleared inside the loop, so this covers the whole table at once. Comparing
    // with an empty list makes a failure print the offending lines.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
