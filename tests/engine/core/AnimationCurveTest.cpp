/*
 * Checks curves whose keys hold a time, a value and two tangents, and which are evaluated by cubic
 * Hermite interpolation. Expected values are worked out by hand at keys, between keys and beyond
 * both ends. Further keys are then added one by one to see where they land next to a key of equal
 * time. The last test takes a curve through JSON and back, with a log capture that compares the
 * exact error line for each malformed input.
 */
#include "engine/core/AnimationCurve.h"

#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEndValuesOutside) {
    // Keys given out of order; tangents make the middle of each segment differ from a straight line.
    const AnimationCurve curve({{1.0f, 2.0f, 4.0f, 4.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 0.0f, 0.0f}});
    struct Case {
        float time;
        float expected;
    };
    for (const Case& c : {Case{-5.0f, 0.0f}, Case{0.0f, 0.0f}, Case{1.0f, 2.0f}, Case{3.0f, 2.0f}, Case{9.0f, 2.0f},
                          // h00 0.5·0 + h10 0 + h01 0.5·2 + h11 (−0.125)·1·4 = 1 − 0.5
                          Case{0.5f, 0.5f},
                          // span 2: 0.5·2 + 0.125·2·4 + 0.5·2 + 0 = 3
                          Case{2.0f, 3.0f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurve, EmptySingleConstantAndLinearCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // A lone key spans no segment, so its value 7 holds on both sides and its tangents of 3 have
    // no effect.
    EXPECT_EQ(AnimationCurve({{0.5f, 7.0f, 3.0f, 3.0f}}).Evaluate(-1.0f), 7.0f);
    EXPECT_EQ(AnimationCurve({{0.5f, 7.0f, 3.0f, 3.0f}}).Evaluate(2.0f), 7.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 0.25f).Evaluate(0.6f), 0.25f);
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    // The slope is (5 − 1) / (2 − 0) = 2, so each sample must lie on 1 + 2t.
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 1.0f + 2.0f * t, 1e-5f) << t;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndALaterKeyOfEqualTimeTakesTheRightSide) {
    AnimationCurve curve = AnimationCurve::Constant(0.0f, 2.0f, 1.0f);
    curve.AddKey({1.0f, 5.0f, 0.0f, 0.0f});
    curve.AddKey({1.0f, 9.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_EQ(curve.Keys()[1].value, 5.0f);
    EXPECT_EQ(curve.Keys()[2].value, 9.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 3.0f, 1e-5f);  // 1 → 5, flat tangents, midway
    // The segment after time 1 starts from the later key: (9 + 1) / 2 = 5. Starting from the
    // earlier one would give 3.
    EXPECT_NEAR(curve.Evaluate(1.5f), 5.0f, 1e-5f);  // 9 → 1, midway
}

TEST(AnimationCurve, JsonFormRoundTripsAndRejectsMalformedKeys) {
    ScopedLogCapture logs;
    const Json json =
        Json::parse(R"([{"time": 0, "value": 1.5}, {"time": 1, "value": 0.5, "inTangent": -1, "outTangent": -1}])");
    std::optional<AnimationCurve> curve = AnimationCurveFromJson(json, "curve");
    ASSERT_TRUE(curve.has_value());
    // The first key leaves out its tangents, and a tangent left out reads as 0. One that is
    // present but null is refused below.
    EXPECT_EQ(curve->Keys()[0].outTangent, 0.0f);
    std::optional<AnimationCurve> again = AnimationCurveFromJson(AnimationCurveToJson(*curve), "again");
    ASSERT_TRUE(again.has_value());
    EXPECT_FLOAT_EQ(again->Evaluate(0.4f), curve->Evaluate(0.4f));
    EXPECT_TRUE(logs.Sink().Entries().empty());

    struct Case {
        std::string_view text;
        std::string_view line;
    };
    for (const Case& c :
         {Case{R"({"time": 0})", "bad: a curve is an array of keys"},
          Case{R"([{"value": 1}])", "bad: curve key 0 needs a finite time and value (and finite tangents)"},
          Case{R"([{"time": 0, "value": 1}, {"time": 1, "value": "x"}])",
               "bad: curve key 1 needs a finite time and value (and finite tangents)"},
          Case{R"([{"time": 0, "value": 1, "inTangent": null}])",
               "bad: curve key 0 needs a finite time and value (and finite tangents)"}}) {
        SCOPED_TRACE(c.text);
        // The capture spans the whole test, so without clearing it the previous case's error would
        // still be there and the exact comparison would fail.
        logs.Sink().Clear();
        EXPECT_FALSE(AnimationCurveFromJson(Json::parse(c.text), "bad").has_value());
        EXPECT_EQ(logs.Sink().Lines(LogLevel::Error), std::vector<std::string>{std::string(c.line)});
    }
}

}  // namespace
}  // namespace engine
