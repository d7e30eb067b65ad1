/*
 * Kills units that stand in a resurrection totem's zone and checks who comes back and for how
 * long. The first frame puts a safeguard on the unit; a killing blow then restores it to full
 * health, marks it with the "second_life" buff and, for a limited second life, schedules a delayed
 * death. While the mark is there, a further killing blow is final. Frames last 0.1 s, and delayed
 * deaths need a battle in progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/units/totems/TotemFixture.h"

namespace {

using Lines = std::vector<std::string>;
using testing_support::TotemFixture;

class ResurrectionTotemTest : public TotemFixture {
protected:
    // The battle flag is raised after the base set-up, because without a battle Deaths() refuses
    // new entries and a limited second life would have no end.
    void SetUp() override {
        TotemFixture::SetUp();
        battleFlag->SetBattleInProgress(true);
    }

    // A unit standing in the totem's zone, taken by its first check.
    Unit& Guarded(std::string_view totemId = "revive") {
        Totem(totemId, TotemEffectKind::Resurrection);
        Unit& unit = Soldier(true, {1.0f, 0.0f, 0.0f});
        Frame();
        return unit;
    }
    // Deals 50 more than the unit's health at the moment of the call, so it also kills a unit just
    // restored to full health.
    static void KillingBlow(Unit& unit) { unit.Damage(unit.health + 50.0f, nullptr, UnitTypes::Meelee); }
};

TEST_F(ResurrectionTotemTest, AKillingBlowIsUndoneInTheSameFrameAndTheUnitDiesWhenItsSecondLifeEnds) {
    Unit& unit = Guarded();
    unit.health = 30.0f;
    KillingBlow(unit);
    EXPECT_FALSE(unit.Dead);
    EXPECT_EQ(unit.health, unit.maxHealth);
    EXPECT_TRUE(HasBuff(unit, "second_life"));

    // The second life lasts 4 s: alive after 3.9 s, dead after 4.1 s.
    Frames(39);  // 3.9 s of its 4 s
    EXPECT_FALSE(unit.Dead);
    Frames(2);
    EXPECT_TRUE(unit.Dead);
    const std::string line =
        "[BattleDelayedDeathDispatcher] Unit " + unit.GetGameObject().Name() + " died from delayed death";
    const Lines info = logs.Sink().Lines(engine::LogLevel::Info);
    // A count of one also rules out the death being carried out twice.
    EXPECT_EQ(std::count(info.begin(), info.end(), line), 1);
}

TEST_F(ResurrectionTotemTest, ASecondKillingBlowIsNotPrevented) {
    struct Case {
        const char* how;
        bool leavesAndComesBack;
    };
    for (const Case& c : {Case{"staying in the zone", false}, Case{"back in the zone, still marked", true}}) {
        SCOPED_TRACE(c.how);
        Unit& unit = Guarded();
        KillingBlow(unit);
        ASSERT_FALSE(unit.Dead);
        if (c.leavesAndComesBack) {
            // Leaving and returning creates a new zone entry while the mark is still on, so the
            // refusal must rest on the mark and not on the old entry.
            unit.ChangePosition({8.0f, 0.0f, 8.0f});
            Frame();
            unit.ChangePosition({1.0f, 0.0f, 0.0f});
            Frame();
            ASSERT_TRUE(HasBuff(unit, "second_life"));
        }
        KillingBlow(unit);
        EXPECT_TRUE(unit.Dead);
        // The next case puts its totem on the same spot, so this one has to go first.
        totems.back()->Deactivate();
    }
}

TEST_F(ResurrectionTotemTest, AUnitBackInTheZoneIsNotRevivedAgainWhenItsMarkRunsOutAsItsSecondLifeEnds) {
    Unit& unit = Guarded();
    KillingBlow(unit);
    unit.ChangePosition({8.0f, 0.0f, 8.0f});
    Frame();
    unit.ChangePosition({1.0f, 0.0f, 0.0f});
    Frame();
    // The mark runs out before the scene carries the death out, and the new entry's guard asks first.
    Frames(45);
    EXPECT_TRUE(unit.Dead);
    EXPECT_EQ(Deaths().HasPendingDeath(unit), false);
}

TEST_F(ResurrectionTotemTest, AnUnlimitedSecondLifeNeverEnds) {
    Unit& unit = Guarded("revive_for_good");
    KillingBlow(unit);
    Frames(200);
    EXPECT_FALSE(unit.Dead);
    EXPECT_TRUE(HasBuff(unit, "second_life"));
}

TEST_F(ResurrectionTotemTest, LeavingTheZoneOrTheTotemLeavingTheBattleTakesTheSafeguardAway) {
    Unit& walker = Guarded();
    Unit& stayer = Soldier(true, {-1.0f, 0.0f, 0.0f});
    // The stayer arrived after the frame inside Guarded, so it needs a check of its own to get the
    // safeguard.
    Frame();
    walker.ChangePosition({8.0f, 0.0f, 8.0f});
    Frame();
    KillingBlow(walker);
    EXPECT_TRUE(walker.Dead);

    totems.back()->Deactivate();
    KillingBlow(stayer);
    EXPECT_TRUE(stayer.Dead);
}

TEST_F(ResurrectionTotemTest, DelayedDeathsHappenOnlyInABattleOncePerUnitAndEndWithTheBattle) {
    Unit& unit = Soldier(true, {5.0f, 0.0f, 5.0f});
    EXPECT_TRUE(Deaths().Add(unit, Duration(1.0f)));
    EXPECT_FALSE(Deaths().Add(unit, Duration(0.2f)));  // the first end time stands
    // 0.9 s: past the refused 0.2 s but short of the accepted 1 s.
    Frames(9);
    EXPECT_FALSE(unit.Dead);

    battleFlag->SetBattleInProgress(false);
    // Runs well past the 1 s end time, showing that the entry was dropped rather than merely held
    // back.
    Frames(20);
    EXPECT_FALSE(unit.Dead);
    EXPECT_FALSE(Deaths().HasPendingDeath(unit));
    EXPECT_FALSE(Deaths().Add(unit, Duration(0.1f)));  // no battle, no delayed death
}

}  // namespace
