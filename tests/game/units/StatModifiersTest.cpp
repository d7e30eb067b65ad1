/*
 * Checks how modifiers change a unit's stats, at two levels. UnitStatsModifiers keeps modifiers
 * per stat and turns a base value into the final one; ModifiersAccumulator, tested directly,
 * reports the sum, product and counts of the modifiers it holds. A table of cases adds, applies,
 * removes and applies again, so removals are tested after a total has been worked out.
 */
#include "game/units/UnitStatsModifiers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/units/ModifiersAccumulator.h"

namespace {

constexpr Modifier Add(float value) { return {AccumulationType::Additive, value}; }
constexpr Modifier Mul(float value) { return {AccumulationType::Multiplicative, value}; }

TEST(StatModifiers, ApplyIsBasePlusAdditivesTimesMultiplicatives) {
    struct Case {
        std::string name;
        std::vector<Modifier> added;
        std::vector<Modifier> removed;
        float base;
        float expected;
    };
    // The result is (base + sum of additives) * product of multiplicatives. In the row with
    // several of each, 10 + 1 - 3 is 8 and 0.5 * 3 is 1.5, which gives 12. A product of 0 cannot
    // be divided back out, yet the row that removes it expects 10 + 4 again.
    const std::vector<Case> cases = {
        {"no modifiers", {}, {}, 10.0f, 10.0f},
        {"additive scaled by multiplier", {Add(5.0f), Mul(2.0f)}, {}, 10.0f, 30.0f},
        {"order does not matter", {Mul(2.0f), Add(5.0f)}, {}, 10.0f, 30.0f},
        {"several of each", {Add(1.0f), Add(-3.0f), Mul(0.5f), Mul(3.0f)}, {}, 10.0f, 12.0f},
        {"multiplier 0 zeroes the stat", {Mul(0.0f), Add(4.0f)}, {}, 10.0f, 0.0f},
        {"removing the 0 multiplier restores it", {Mul(0.0f), Add(4.0f)}, {Mul(0.0f)}, 10.0f, 14.0f},
        {"removing a value never added changes nothing", {Add(2.0f)}, {Add(3.0f), Mul(2.0f)}, 10.0f, 12.0f},
        {"removal matches approximately", {Add(1000.0f)}, {Add(1000.0001f)}, 10.0f, 10.0f},
        {"removal looks only at its own type", {Add(2.0f)}, {Mul(2.0f)}, 10.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitStatsModifiers stats;
        for (const Modifier& m : c.added) stats.AddModifier(ModifiableAnimalStats::MoveSpeed, m);
        (void)stats.ApplyModifiers(ModifiableAnimalStats::MoveSpeed, c.base);  // totals cached before the removals
        // A total kept from before the removal would show below: the approximate row would still
        // give 1010 where 10 is expected.
        for (const Modifier& m : c.removed) stats.RemoveModifier(ModifiableAnimalStats::MoveSpeed, m);
        EXPECT_FLOAT_EQ(stats.ApplyModifiers(ModifiableAnimalStats::MoveSpeed, c.base), c.expected);
        // The other stats are untouched.
        EXPECT_FLOAT_EQ(stats.ApplyModifiers(ModifiableAnimalStats::Attack, c.base), c.base);
        EXPECT_FLOAT_EQ(stats.ApplyModifiers(ModifiableAnimalStats::AttackSpeed, c.base), c.base);
    }
}

TEST(StatModifiers, TwoEqualModifiersAndOneRemovedLeaveExactlyOne) {
    ModifiersAccumulator accumulator;
    accumulator.AddModifier(Mul(1.5f));
    accumulator.AddModifier(Mul(1.5f));
    EXPECT_FLOAT_EQ(accumulator.TotalMultiplicatives(), 2.25f);
    // Removal goes by value and takes one match only, so the product falls from 2.25 to 1.5 and
    // not to 1.
    accumulator.RemoveModifier(Mul(1.5f));
    EXPECT_EQ(accumulator.MultiplicativeModifiersCount(), 1);
    EXPECT_FLOAT_EQ(accumulator.TotalMultiplicatives(), 1.5f);
    EXPECT_FLOAT_EQ(accumulator.TotalAdditives(), 0.0f);
}

TEST(StatModifiers, UnknownTypeLogsAndChangesNoList) {
    engine::ScopedLogCapture logs;
    ModifiersAccumulator accumulator;
    accumulator.AddModifier(Add(2.0f));
    EXPECT_FLOAT_EQ(accumulator.TotalAdditives(), 2.0f);
    const Modifier unknown{static_cast<AccumulationType>(7), 2.0f};
    accumulator.AddModifier(unknown);
    accumulator.RemoveModifier(unknown);
    EXPECT_EQ(accumulator.AdditiveModifiersCount(), 1);
    EXPECT_EQ(accumulator.MultiplicativeModifiersCount(), 0);
    EXPECT_FLOAT_EQ(accumulator.TotalAdditives(), 2.0f);
    // One line for the add and one for the remove; the whole list is compared, so a further Info
    // line would fail too.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"[ModifiersAccumulator] Unknown modifier type: 7",
                                        "[ModifiersAccumulator] Unknown modifier type: 7"}));
}

}  // namespace
