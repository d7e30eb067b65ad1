/*
 * Checks what buffs do to a unit over time: damage and healing per second, stat modifiers and
 * statuses. A test gets a unit from JoinedUnit, applies buffs through the dispatcher and steps
 * frames of 0.3 s unless told otherwise. The two timed handlers add frame time to a running span,
 * and health changes when that span is settled, which happens once it passes a second or when a
 * buff is removed. Settling starts the span at zero again, while death and leaving the battle drop
 * what is pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/battle/BattleEventLog.h"
#include "game/units/UnitStatsModifiers.h"
#include "game/units/status/IUnitStatusEffectsList.h"
#include "tests/game/units/buffs/BuffFixture.h"

namespace {

// Both indices must match the order in which the unit's container returns its handlers.
// PendingSeconds casts the chosen one by reference, so an index that lands on a handler without a
// span throws std::bad_cast.
constexpr int Damage = 0;   // the damage handler's index among the unit's handlers
constexpr int Healing = 1;  // the healing handler's

class BuffEffectHandlersTest : public testing_support::BuffFixture {
protected:
    // With a base of zero the result is the sum of the additive modifiers alone: attack_a and
    // attack_b together give 5 + 5 = 10.
    static float AttackBonus(const Unit& unit) {
        return unit.StatModifier()->ApplyModifiers(ModifiableAnimalStats::Attack, 0.0f);
    }
};

TEST_F(BuffEffectHandlersTest, DamageOverTimeSettlesTheWholeSpanOnceItPassesASecond) {
    Unit& unit = JoinedUnit(100.0f);
    dispatcher.ApplyBuff(unit, "dot10");
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        ASSERT_EQ(unit.health, 100.0f) << "frame " << frame;
    }
    Frames(1);  // 1.2 s accumulated
    EXPECT_NEAR(unit.health, 88.0f, 1e-3f);
    EXPECT_EQ(PendingSeconds(unit, Damage), 0.0f);

    // Removing it half a second later settles that half second at once; nothing is left to settle.
    Frames(2, 0.25f);
    // The removal settles 0.5 s × 10 = 5 damage, from 88 to 83, although the span is short of a
    // second. The eight frames after it cover 2.4 s, long enough for a leftover effect to show.
    EXPECT_TRUE(dispatcher.RemoveBuff(unit, "dot10"));
    EXPECT_NEAR(unit.health, 83.0f, 1e-3f);
    Frames(8);
    EXPECT_NEAR(unit.health, 83.0f, 1e-3f);
}

TEST_F(BuffEffectHandlersTest, WithNothingToSettleTheSpansStillCountEveryFrameTime) {
    Unit& unit = JoinedUnit(100.0f);
    // The span as the frames add it up, in the same float additions, starting over once past a second.
    float expected = 0.0f;
    const auto frame = [&](float seconds) {
        Frames(1, seconds);
        // Adds the engine's own frame time, not the argument, because the spans are compared with
        // EXPECT_EQ and have to match to the last bit.
        expected += engine::Time::DeltaTime();
        if (expected > 1.0f) expected = 0.0f;
    };
    // The first four add up to 1.40 and reset the span; the other four leave it at about 0.607.
    for (float seconds : {0.37f, 0.13f, 0.29f, 0.61f, 0.05f, 0.33f, 0.017f, 0.21f}) {
        frame(seconds);
        ASSERT_EQ(PendingSeconds(unit, Damage), expected) << seconds;
        ASSERT_EQ(PendingSeconds(unit, Healing), expected) << seconds;
    }

    // A buff without damage or healing still settles the spans when it goes: both start over.
    dispatcher.ApplyBuff(unit, "attack_a");
    frame(0.23f);
    EXPECT_EQ(PendingSeconds(unit, Damage), expected);
    EXPECT_TRUE(dispatcher.RemoveBuff(unit, "attack_a"));
    expected = 0.0f;
    EXPECT_EQ(PendingSeconds(unit, Damage), 0.0f);
    EXPECT_EQ(PendingSeconds(unit, Healing), 0.0f);
    frame(0.31f);
    frame(0.27f);
    EXPECT_EQ(PendingSeconds(unit, Healing), expected);

    // Damage over time added now settles the span it finds, at the frame that takes it past a second.
    dispatcher.ApplyBuff(unit, "dot10");
    float settled = 0.0f;
    // The span enters at 0.58 and goes 0.77, 0.96, 1.15, so the third frame settles 1.15 s and
    // takes 11.5 health. The sum is rebuilt from the value before the frame because expected is
    // already back at zero by then.
    while (settled == 0.0f) {
        const float before = expected;
        frame(0.19f);
        if (expected == 0.0f) settled = before + engine::Time::DeltaTime();
        ASSERT_EQ(PendingSeconds(unit, Damage), expected);
    }
    EXPECT_NEAR(unit.health, 100.0f - 10.0f * settled, 1e-3f);
    EXPECT_EQ(PendingSeconds(unit, Healing), expected);
}

TEST_F(BuffEffectHandlersTest, RatesAreAdditivesPlusTheProductOfMultiplicativesTimesWholeMaximumHealth) {
    struct Case {
        const char* buff;
        float maxHealth;
        float perSecond;
    };
    // The shares show two rules. A maximum of 250.9 counts as 250, so 0.1 of it is 25 per second.
    // Two multiplicatives are multiplied with each other: 0.5 × 0.1 × 200 = 10, where adding them
    // would give 120.
    for (const Case& c : {Case{"dot10", 100.0f, 10.0f}, Case{"dot_share", 250.9f, 25.0f},
                          Case{"dot_two_shares", 200.0f, 10.0f}}) {
        SCOPED_TRACE(c.buff);
        Unit& unit = JoinedUnit(c.maxHealth);
        dispatcher.ApplyBuff(unit, c.buff);
        Frames(4);
        EXPECT_NEAR(c.maxHealth - unit.health, c.perSecond * 1.2f, 1e-3f);
        unit.Deactivate();
    }
}

TEST_F(BuffEffectHandlersTest, RemovingAnyBuffSettlesThePendingSpanOfTheOthers) {
    Unit& unit = JoinedUnit(100.0f);
    dispatcher.ApplyBuff(unit, "dot10");
    dispatcher.ApplyBuff(unit, "attack_a");
    Frames(2);
    // attack_a deals no damage, yet its removal settles the 0.6 s that dot10 has pending: 6
    // health. Had the span run on instead, the second of the following frames would already have
    // passed a second.
    EXPECT_TRUE(dispatcher.RemoveBuff(unit, "attack_a"));
    EXPECT_NEAR(unit.health, 94.0f, 1e-3f);
    EXPECT_EQ(PendingSeconds(unit, Damage), 0.0f);
    EXPECT_EQ(PendingSeconds(unit, Healing), 0.0f);
    Frames(3);  // the next settlement counts from the removal
    EXPECT_NEAR(unit.health, 94.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(unit.health, 82.0f, 1e-3f);
}

TEST_F(BuffEffectHandlersTest, HealingIsCappedAtMaximumHealthAndStillSettlesOnSchedule) {
    Unit& full = JoinedUnit(100.0f);
    Unit& hurt = JoinedUnit(100.0f);
    hurt.health = 50.0f;
    dispatcher.ApplyBuff(full, "hot20");
    dispatcher.ApplyBuff(hurt, "hot20");
    Frames(4);
    EXPECT_EQ(full.health, 100.0f);
    // A heal that finds no room still uses up its span, so the time spent at full health is not
    // saved for a later wound. The hurt unit gains 20 × 1.2 = 24.
    EXPECT_EQ(PendingSeconds(full, Healing), 0.0f);
    EXPECT_NEAR(hurt.health, 74.0f, 1e-3f);
}

TEST_F(BuffEffectHandlersTest, StatModifiersOfEachBuffCountOnceAndGoWithTheirBuff) {
    Unit& unit = JoinedUnit();
    dispatcher.ApplyBuff(unit, "attack_a");
    dispatcher.ApplyBuff(unit, "attack_b", 5.0f);
    EXPECT_EQ(AttackBonus(unit), 10.0f);
    dispatcher.ApplyBuff(unit, "attack_b", 8.0f);  // a renewed timer changes no modifier
    dispatcher.ApplyBuff(unit, "attack_a");
    EXPECT_EQ(AttackBonus(unit), 10.0f);
    // attack_a was applied twice, but one removal takes it away completely; applications of the
    // same id are not counted.
    EXPECT_TRUE(dispatcher.RemoveBuff(unit, "attack_a"));
    EXPECT_EQ(AttackBonus(unit), 5.0f);
}

TEST_F(BuffEffectHandlersTest, AStatusStaysUntilTheLastBuffGrantingItHasGone) {
    Unit& unit = JoinedUnit();
    const auto statuses = unit.DiContainer()->Resolve<IUnitStatusEffectsList>();
    dispatcher.ApplyBuff(unit, "ghost_a");
    dispatcher.ApplyBuff(unit, "ghost_b");
    // Two buffs grant Ghost and the list still shows it once, so the grants have to be tracked
    // apart from the visible statuses.
    EXPECT_EQ(statuses->ActiveStatuses().Count(), 1);
    dispatcher.RemoveBuff(unit, "ghost_a");
    ASSERT_EQ(statuses->ActiveStatuses().Count(), 1);
    EXPECT_EQ(statuses->ActiveStatuses()[0], StatusEffect::Ghost);
    dispatcher.RemoveBuff(unit, "ghost_b");
    EXPECT_EQ(statuses->ActiveStatuses().Count(), 0);
}

// ---------------------------------------------------------------- a unit out of the battle

TEST_F(BuffEffectHandlersTest, ADeadUnitsPendingHealingIsDroppedNotGivenToTheCorpse) {
    Unit& unit = JoinedUnit(100.0f);
    dispatcher.ApplyBuff(unit, "hot20");
    // Leaves 0.9 s pending, worth 18 health. Removing a buff normally settles the span, so the
    // clean-up on death has to avoid that or the dead unit would end above zero.
    Frames(3);
    unit.Damage(150.0f, nullptr, UnitTypes::Meelee);
    EXPECT_TRUE(unit.Dead);
    EXPECT_EQ(unit.health, 0.0f);
    EXPECT_EQ(BuffsOf(unit).ActiveBuffs().Count(), 0);
}

TEST_F(BuffEffectHandlersTest, ASettlementThatKillsTheUnitLeavesNoHealingForTheCorpse) {
    Unit& unit = JoinedUnit(100.0f);
    dispatcher.ApplyBuff(unit, "dot_lethal");
    dispatcher.ApplyBuff(unit, "hot20");
    Frames(4);  // the damage settles first and kills; the clean-up then removes the healing buff
    EXPECT_TRUE(unit.Dead);
    EXPECT_EQ(unit.health, 0.0f);
    // The settlement deals 200 × 1.2 = 240 to a unit with 100 health. The clean-up it sets off
    // also takes dot_lethal away, and that must not lead to a second death event.
    EXPECT_EQ(eventLog.Count(BattleEventKind::Death), 1);
}

TEST_F(BuffEffectHandlersTest, LeavingTheBattleDropsPendingDamageInsteadOfKillingTheUnit) {
    Unit& unit = JoinedUnit(100.0f);
    dispatcher.ApplyBuff(unit, "dot_lethal");
    Frames(3);  // 180 damage pending
    // Leaving takes the buffs off too, but unlike RemoveBuff it must not settle: the pending 180
    // would exceed the 100 health and record a death for a unit that merely left.
    unit.Deactivate();
    EXPECT_FALSE(unit.Dead);
    EXPECT_EQ(unit.health, 100.0f);
    EXPECT_EQ(eventLog.Count(BattleEventKind::Death), 0);
    EXPECT_EQ(PendingSeconds(unit, Damage), 0.0f);
}

}  // namespace
