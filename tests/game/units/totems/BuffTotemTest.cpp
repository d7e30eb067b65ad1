/*
 * Places totems and soldiers on a plane, runs frames of 0.1 s and checks who holds the "might"
 * buff. A position change shows its effect once a frame has run the zone's check, so tests move
 * units first, then call Frame, then look. Inside a zone the buff has an infinite timer; on
 * leaving it either ends or gets a finite timer of 5 s, depending on the totem's definition.
 * Deactivating a totem acts at once, without a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/physics/SphereCollider.h"
#include "game/core/Global.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "tests/game/units/totems/TotemFixture.h"

namespace {

using testing_support::TotemFixture;

class BuffTotemTest : public TotemFixture {
protected:
    // Reads the first active buff without checking that there is one, so the unit must hold a
    // buff, and the totem's buff must come first in its list.
    static const TimerInfo& TimerOf(const Unit& unit) {
        return unit.GetGameObject().GetComponent<UnitFacade>()->UnitBuffs()->ActiveBuffs()[0]->DurationTimer().Value();
    }
};

// The two units swap places: at 2 from the centre a unit is inside, at 6 it is outside. One and
// the same check has to drop the first unit and take the second.
TEST_F(BuffTotemTest, AUnitHoldsTheBuffWhileInsideAndLosesItInTheFrameTheCheckNoLongerFindsIt) {
    Totem("might_while_inside");
    Unit& inside = Soldier(true, {2.0f, 0.0f, 0.0f});
    Unit& outside = Soldier(true, {6.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(HasBuff(inside, "might"));
    EXPECT_FALSE(HasBuff(outside, "might"));
    EXPECT_TRUE(TimerOf(inside).IsInfinite());

    inside.ChangePosition({6.0f, 0.0f, 2.0f});
    outside.ChangePosition({0.0f, 0.0f, 2.0f});
    Frame();
    EXPECT_FALSE(HasBuff(inside, "might"));
    EXPECT_TRUE(HasBuff(outside, "might"));
    Frames(30);  // standing in the zone, the buff has no end
    EXPECT_TRUE(HasBuff(outside, "might"));
}

// The 5 s start in the frame that finds the unit gone, not at the move itself. 49 more frames make
// 4.9 s, still held; two more make 5.1 s, past the end.
TEST_F(BuffTotemTest, AFiniteBuffLingersForItsDurationAfterLeavingThenRunsOut) {
    Totem("might_lingers");
    Unit& unit = Soldier(true, {2.0f, 0.0f, 0.0f});
    Frame();
    unit.ChangePosition({8.0f, 0.0f, 0.0f});
    Frame();  // left: held for another 5 s
    ASSERT_TRUE(HasBuff(unit, "might"));
    EXPECT_FALSE(TimerOf(unit).IsInfinite());
    Frames(49);  // 4.9 s after leaving
    EXPECT_TRUE(HasBuff(unit, "might"));
    Frames(2);
    EXPECT_FALSE(HasBuff(unit, "might"));
}

TEST_F(BuffTotemTest, ReenteringWhileTheLingeringBuffRunsHoldsItWithoutALimitAgain) {
    Totem("might_lingers");
    Unit& unit = Soldier(true, {2.0f, 0.0f, 0.0f});
    IUnitBuffs& buffs = *unit.GetGameObject().GetComponent<UnitFacade>()->UnitBuffs();
    Frame();
    unit.ChangePosition({8.0f, 0.0f, 0.0f});
    Frames(20);  // 2 s of the 5 s linger
    unit.ChangePosition({1.0f, 0.0f, 0.0f});
    Frame();
    // Coming back must turn the running buff into an unlimited one rather than add a second beside
    // it.
    ASSERT_EQ(buffs.ActiveBuffs().Count(), 1);
    EXPECT_TRUE(TimerOf(unit).IsInfinite());
    // About 3 s of the linger were left on re-entry, so 6 s would expose an old end time that was
    // still in force.
    Frames(60);  // long past the old end
    EXPECT_TRUE(HasBuff(unit, "might"));

    unit.ChangePosition({8.0f, 0.0f, 0.0f});
    Frame();  // leaving again lingers again
    EXPECT_FALSE(TimerOf(unit).IsInfinite());
    EXPECT_EQ(buffs.ActiveBuffs().Count(), 1);
}

TEST_F(BuffTotemTest, TheDefinitionsSidesDecideWhoIsTaken) {
    struct Case {
        const char* totem;
        bool allyTaken;
        bool enemyTaken;
    };
    for (const Case& c : {Case{"might_while_inside", true, false}, Case{"might_for_enemies", false, true},
                          Case{"might_for_all", true, true}}) {
        SCOPED_TRACE(c.totem);
        // Earlier totems stay active during later cases, so zones must not overlap. With no totems
        // yet, z is 0 and the first one stands at z = -12; the next ones follow at 0 and 12.
        const float z = 12.0f * static_cast<float>(totems.size());  // each case far from the others
        Totem(c.totem, TotemEffectKind::Buff, TotemZoneKind::Sphere, {-10.0f, 0.0f, z - 12.0f});
        Unit& ally = Soldier(true, {-9.0f, 0.0f, z - 12.0f});
        Unit& enemy = Soldier(false, {-11.0f, 0.0f, z - 12.0f});
        // A collider without a battle unit, on a unit layer, inside the zone.
        engine::GameObject* rock = world.CreateGameObject("Rock");
        // The layer lets the rock through the check's layer filter, so the zone itself has to cope
        // with a collider that has no unit behind it.
        rock->SetLayer(Global::PlayerLayer);
        rock->GetTransform().SetPosition({-10.0f, 0.0f, z - 11.0f});
        rock->AddComponent<engine::SphereCollider>();
        Frame();
        EXPECT_EQ(HasBuff(ally, "might"), c.allyTaken);
        EXPECT_EQ(HasBuff(enemy, "might"), c.enemyTaken);
    }
}

TEST_F(BuffTotemTest, ATotemLeavingTheBattleEndsItsUnitsBuffsOrLetsThemLinger) {
    struct Case {
        const char* totem;
        bool heldAfterLeaving;
    };
    for (const Case& c : {Case{"might_while_inside", false}, Case{"might_lingers", true}}) {
        SCOPED_TRACE(c.totem);
        // Gives z = -10 for the first case and 10 for the second, 20 apart.
        const float z = 20.0f * static_cast<float>(totems.size()) - 10.0f;
        Unit& totem = Totem(c.totem, TotemEffectKind::Buff, TotemZoneKind::Sphere, {0.0f, 0.0f, z});
        Unit& unit = Soldier(true, {1.0f, 0.0f, z});
        Frame();
        ASSERT_TRUE(HasBuff(unit, "might"));
        totem.Deactivate();
        // No frame runs between Deactivate and this check, so the buff is ended, or its linger
        // started, by the deactivation itself.
        EXPECT_EQ(HasBuff(unit, "might"), c.heldAfterLeaving);
        // 5.1 s, just past the 5 s linger.
        Frames(51);
        EXPECT_FALSE(HasBuff(unit, "might"));
        EXPECT_EQ(UnitsZoneOf(totem).InZone().Count(), 0);
    }
}

TEST_F(BuffTotemTest, TheZoneTakesAtMostTheHundredCollidersItsCheckReports) {
    Unit& totem = Totem("might_crowd");
    // 110 allies in a square well inside the radius, made after the totem, whose own body is the first hit.
    UnitPrefabContainer& crowd = SpawnSquad({.id = 300, .moveSpeed = 0.0f, .unitCount = 110}, true, {});
    std::vector<Unit*> allies = crowd.GetAnimals();
    ASSERT_EQ(allies.size(), 110u);
    for (std::size_t i = 0; i < allies.size(); ++i) {
        allies[i]->Activate();
        // Rows of 11 along x, from -5 to 5, and ten rows along z, from -5 to 4. Unit 98, for
        // example, stands at (5, 3) and unit 99 at (-5, 4).
        allies[i]->ChangePosition({static_cast<float>(i % 11) - 5.0f, 0.0f, static_cast<float>(i / 11) - 5.0f});
    }
    Frame();
    EXPECT_EQ(UnitsZoneOf(totem).InZone().Count(), 100);
    EXPECT_TRUE(HasBuff(totem, "might"));
    // The totem's own body uses one of the 100 places, which leaves 99 for allies 0 to 98; ally 99
    // is the first one left out.
    EXPECT_TRUE(HasBuff(*allies[98], "might"));
    for (std::size_t i = 99; i < allies.size(); ++i) EXPECT_FALSE(HasBuff(*allies[i], "might")) << i;

    // A unit that dies frees its place: the next collider in order comes in.
    allies[0]->DieImmedietly();
    Frame();
    EXPECT_TRUE(HasBuff(*allies[99], "might"));
    EXPECT_EQ(UnitsZoneOf(totem).InZone().Count(), 100);
}

// This zone kind works by contacts instead of a repeated check, so a unit that was there before
// the totem needs to be picked up at the start. After that, entering and leaving are enough to
// give and take the buff.
TEST_F(BuffTotemTest, TheTriggerZoneTakesTheUnitsInsideWhenTheBattleStartsAndThenFollowsContacts) {
    Unit& inside = Soldier(true, {1.0f, 0.0f, 0.0f});  // standing there before the totem joins
    Unit& outside = Soldier(true, {7.0f, 0.0f, 0.0f});
    Totem("might_while_inside", TotemEffectKind::Buff, TotemZoneKind::Trigger);
    Frame();
    EXPECT_TRUE(HasBuff(inside, "might"));
    EXPECT_FALSE(HasBuff(outside, "might"));

    inside.ChangePosition({7.0f, 0.0f, 3.0f});
    outside.ChangePosition({0.0f, 0.0f, 1.0f});
    Frame();
    EXPECT_FALSE(HasBuff(inside, "might"));
    EXPECT_TRUE(HasBuff(outside, "might"));
}

}  // namespace
