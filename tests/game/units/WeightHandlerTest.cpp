/*
 * Checks the knockback table: a row is chosen by the victim's weight, and its distance is scaled
 * by a multiplier chosen by the attacker's weight. The first three tests feed text or a bad path
 * and cover the figures, the curve and the fallback for broken rows or whole tables, including the
 * logged lines. The last one loads the shipped table and checks how distances are ordered between
 * weights.
 */
#include "game/units/WeightHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"
#include "game/core/Global.h"

namespace {

// The rows stand in the order Heavy, Light, Middle on purpose of lookup by name: a lookup by
// position would return wrong figures. The multipliers in a row are in the order Light, Middle,
// Heavy and belong to the attacker.
constexpr const char* kTable = R"({"weightInfos": [
    {"weight": "Heavy", "knockbackDistance": 1.0, "knockbackTime": 0.2,
     "knockbackCurve": [{"time": 0, "value": 1}], "multiplierFromOtherWeights": [0.1, 0.5, 0.9]},
    {"weight": "Light", "knockbackDistance": 4.0, "knockbackTime": 0.5,
     "knockbackCurve": [{"time": 0, "value": 2, "inTangent": -2, "outTangent": -2},
                        {"time": 1, "value": 0.5, "inTangent": -1, "outTangent": -1}],
     "multiplierFromOtherWeights": [0.5, 1.0, 2.0]},
    {"weight": "Middle", "knockbackDistance": 2.0, "knockbackTime": 0.4,
     "knockbackCurve": [{"time": 0, "value": 1.2}, {"time": 1, "value": 0.8}],
     "multiplierFromOtherWeights": [0.25, 0.75, 1.5]}]})";

TEST(WeightHandler, LooksUpTheVictimsRowAndTheAttackersMultiplier) {
    engine::ScopedLogCapture logs;
    const WeightHandler table = WeightHandler::FromText(kTable, "table");
    // The table is well formed, so reading it must not log anything.
    EXPECT_TRUE(logs.Sink().Entries().empty());
    struct Case {
        UnitWeights attacker;
        UnitWeights victim;
        float distance;
    };
    // Distance is the victim's knockbackDistance times the attacker's multiplier. Heavy on Light
    // is 4.0 x 2.0 = 8, while Light on Heavy is 1.0 x 0.1 = 0.1, so swapping the two arguments
    // would show.
    for (const Case& c :
         {Case{UnitWeights::Light, UnitWeights::Light, 2.0f}, Case{UnitWeights::Heavy, UnitWeights::Light, 8.0f},
          Case{UnitWeights::Middle, UnitWeights::Middle, 1.5f}, Case{UnitWeights::Light, UnitWeights::Heavy, 0.1f},
          Case{UnitWeights::Heavy, UnitWeights::Heavy, 0.9f}}) {
        // Attacker in the tens and victim in the ones, so one number names the failing pair.
        SCOPED_TRACE(engine::ToUnderlying(c.attacker) * 10 + engine::ToUnderlying(c.victim));
        EXPECT_FLOAT_EQ(table.GetKnockbackDistance(c.attacker, c.victim), c.distance);
    }
    EXPECT_FLOAT_EQ(table.GetKnockbackTime(UnitWeights::Light), 0.5f);
    EXPECT_FLOAT_EQ(table.GetKnockbackTime(UnitWeights::Heavy), 0.2f);
    EXPECT_FLOAT_EQ(table.EvaluateCurve(0.0f, UnitWeights::Light), 2.0f);
    EXPECT_FLOAT_EQ(table.EvaluateCurve(1.0f, UnitWeights::Light), 0.5f);
    // Halfway between the keys 1.2 and 0.8 the curve passes through their mean, 1.0.
    EXPECT_FLOAT_EQ(table.EvaluateCurve(0.5f, UnitWeights::Middle), 1.0f);
    EXPECT_FLOAT_EQ(table.EvaluateCurve(3.0f, UnitWeights::Middle), 0.8f);  // held past the last key
    EXPECT_FLOAT_EQ(table.EvaluateCurve(0.7f, UnitWeights::Heavy), 1.0f);   // one key: constant
}

TEST(WeightHandler, MalformedRowsFallBackOneByOneWithALineEach) {
    engine::ScopedLogCapture logs;
    // Each row breaks in its own way: Light's curve falls to 0 at progress 1, the first Middle has
    // a time of 0, Giant is no weight class, and the last row names Middle again. Heavy is absent.
    const WeightHandler table = WeightHandler::FromText(R"({"weightInfos": [
        {"weight": "Light", "knockbackDistance": 4.0, "knockbackTime": 0.5,
         "knockbackCurve": [{"time": 0, "value": 1}, {"time": 1, "value": 0}], "multiplierFromOtherWeights": [1, 1, 1]},
        {"weight": "Middle", "knockbackDistance": 2.0, "knockbackTime": 0, "knockbackCurve": [{"time": 0, "value": 1}],
         "multiplierFromOtherWeights": [1, 1, 1]},
        {"weight": "Giant"},
        {"weight": "Middle", "knockbackDistance": 9.0}]})",
                                                        "table");
    // Light's fallback row serves as the expected value for all three weights, so the fallback
    // figures compared here do not depend on weight. With a Heavy attacker the distance comes out
    // unscaled, which means a multiplier of 1.
    const WeightInfo fallback = WeightHandler::FallbackRow(UnitWeights::Light);
    for (UnitWeights weight : {UnitWeights::Light, UnitWeights::Middle, UnitWeights::Heavy}) {
        SCOPED_TRACE(engine::EnumName(weight));
        EXPECT_EQ(table.GetKnockbackDistance(UnitWeights::Heavy, weight), fallback.knockbackDistance);
        EXPECT_EQ(table.GetKnockbackTime(weight), fallback.knockbackTime);
        EXPECT_EQ(table.EvaluateCurve(0.5f, weight), 1.0f);
    }
    // Row numbers count from 0, and weights without a row are reported after the rows. A malformed
    // row still claims its weight: the second Middle is refused as a duplicate although the first
    // one was not usable.
    EXPECT_EQ(
        logs.Sink().Lines(engine::LogLevel::Error),
        (std::vector<std::string>{
            "[WeightHandler] Knockback row Light of \"table\" is malformed (knockbackCurve must stay above 0 over "
            "the progress 0..1); using the fallback row",
            "[WeightHandler] Knockback row Middle of \"table\" is malformed (knockbackTime must be a number above "
            "0); using the fallback row",
            "[WeightHandler] Skipped knockback row 2 of \"table\": weight must name a weight class",
            "[WeightHandler] Skipped knockback row 3 of \"table\": a second row for Middle",
            "[WeightHandler] The knockback table \"table\" has no row for Heavy; using the fallback row"}));
}

TEST(WeightHandler, UnreadableTablesGiveTheFallbackTable) {
    engine::ScopedLogCapture logs;
    // Three stages of failure: text that does not parse, a root that is no object, and a
    // weightInfos that is no list.
    for (const char* text : {"not json", "[1, 2]", R"({"weightInfos": 3})"}) {
        SCOPED_TRACE(text);
        const WeightHandler table = WeightHandler::FromText(text, "table");
        EXPECT_EQ(table.GetKnockbackDistance(UnitWeights::Light, UnitWeights::Light), 1.0f);
        EXPECT_EQ(table.GetKnockbackTime(UnitWeights::Middle), 0.3f);
    }
    // A path that cannot be loaded must end in the same fallback figures as unreadable text.
    const WeightHandler missing = WeightHandler::Load("ScriptableObjects/No Such Table");
    EXPECT_EQ(missing.GetKnockbackTime(UnitWeights::Heavy), 0.3f);
    EXPECT_TRUE(
        logs.Sink().Contains("[WeightHandler] Could not load the knockback table \"ScriptableObjects/No Such Table\"; "
                             "using the fallback table"));
}

TEST(WeightHandler, TheShippedTableLoadsWholeAndEveryKnockbackEnds) {
    engine::ScopedLogCapture logs;
    const WeightHandler table = WeightHandler::Load(Global::weightHandlerPath);
    // A malformed, repeated or absent row would log an error, so an empty list means each weight
    // has its own valid row. Valid rows have a time above 0 and a curve that stays above 0.
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
    for (UnitWeights victim : {UnitWeights::Light, UnitWeights::Middle, UnitWeights::Heavy}) {
        SCOPED_TRACE(engine::EnumName(victim));
        // A time unlike the fallback's shows that the row came from the table. A shipped time
        // equal to the fallback's would fail here.
        EXPECT_NE(table.GetKnockbackTime(victim), WeightHandler::FallbackRow(victim).knockbackTime);
        // Heavier attackers push further; heavier victims move less.
        EXPECT_LT(table.GetKnockbackDistance(UnitWeights::Light, victim),
                  table.GetKnockbackDistance(UnitWeights::Heavy, victim));
        // Heavy has no heavier class to compare with. Adding 1 relies on the enum running Light,
        // Middle, Heavy without gaps.
        if (victim != UnitWeights::Heavy) {
            const auto heavier = static_cast<UnitWeights>(engine::ToUnderlying(victim) + 1);
            EXPECT_GT(table.GetKnockbackDistance(UnitWeights::Middle, victim),
                      table.GetKnockbackDistance(UnitWeights::Middle, heavier));
        }
    }
}

}  // namespace
